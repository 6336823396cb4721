/*
 * Shows the user guide as HTML in a window that stays open beside the program. The text is a fixed
 * template with two gaps, which GuideHtml fills from the table of kinds: the kinds listed after
 * Uniform, and those whose values are whole numbers. Introduced words a kind for the first gap.
 * The constructor fills the template once, from KindTable, and closing merely hides the dialog, so
 * the same window and text serve the next opening.
 */
#include "ui/HowToF.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <string_view>

#include "ui/widgets/WindowFont.h"

namespace {

// The template for GuideHtml, with %1 for the kinds after Uniform and %2 for the whole-number
// kinds. A percent sign directly followed by a digit would be taken for another gap; "68.3 % and"
// is left alone because a space follows. As this is HTML, a literal angle bracket or ampersand is
// written as an entity, and line breaks count as spaces. Just the two lists follow the table: the
// shortcuts, the ranges and the words "first seven kinds" are typed here and must be changed by
// hand when the program changes.
const char* const Guide = R"(
<h3>What this program shows</h3>
<p>It draws many samples from one population and shows how their means
behave. However lopsided the population, the means pile up in a bell shape
around its mean: that is the central limit theorem.</p>

<h3>Getting started</h3>
<ol>
<li>Choose a <b>Distribution</b> and type its parameters (only the fields it
uses are open).</li>
<li>Set <b># Observations</b> (values in each sample), <b># Bins</b> (yellow and
green bars) and <b># x-Mean Bins</b> (blue bars).</li>
<li>Press <b>Reset</b>, or Enter in any field. Sample 1 of the run is drawn.</li>
</ol>

<h3>More distributions, and your own data</h3>
<p>Below Uniform the list goes on: %1.
Each shows its own fields in place of the first seven kinds' ones. The Cauchy
has no mean: watch its sample means never settle.</p>
<p>The geometric counts the <i>failures before the first success</i>, so its
values start at 0: at p = 0.5 its mean &mu; is 1 (some books count the trials
up to the first success, from 1 up, with mean 2).</p>
<p><b>From Data</b> draws, with replacement, from numbers you bring: one column
of numbers in a .csv, .tsv or .txt file (<b>Open Population</b>, File &gt; Open
Population..., or drop the file on the window), or copied from a spreadsheet
(<b>Paste Population</b>, Edit &gt; Paste Population). A header line is skipped.
The run starts at once, and the note under Parameters says how many values the
population holds. A saved lesson keeps them.</p>

<h3>The three histograms</h3>
<ul>
<li><b>Individual</b> (yellow, top left): the values of the sample shown.</li>
<li><b>Cumulative</b> (green, bottom left): all values up to the sample shown.
It looks more and more like the population.</li>
<li><b>x-Mean</b> (blue, right): one value per sample, its mean.
Watch it become a bell.</li>
</ul>
<p>The number at the <b>top left</b> of each histogram is the tallest bar's
share of the values <i>inside</i> the plotted range: 0.25 means a quarter of
them fall in that bar. Values outside the range are not counted in the share.
The numbers under each histogram mark round values of its axis; under the
blue one the bold number is &mu; (for another statistic, theory's mean of it).
Grey covers the part of an axis no value can reach, such as means below 0 of
values that are never negative; its edge is labelled.</p>

<h3>Moving through the samples</h3>
<p>The slider labelled <b>Iteration #</b> picks the sample shown: drag it, or
use the arrow keys (one sample at a time), Home and End. Going back shows the
same samples again: nothing is redrawn at random.</p>
<p><b>Play</b> (Simulation &gt; Play, F5) steps through the samples by itself;
press it again to pause. Simulation &gt; <b>Speed</b>: 1, 5, 20 or 100 samples
per second, or Fastest. A long step or save shows a progress bar with
<b>Cancel</b> over the picture's bottom right corner; Esc cancels too.</p>

<h3>Curves and statistics</h3>
<ul>
<li><b>Theory Curve</b> (View &gt; Theory Curve, Ctrl+N): what theory says the
blue bars should look like: the exact law where one is known, and a dashed
approximation where not. For the mean of the first seven kinds it is the bell
the theorem predicts, exact only for the normal; a die's means and sums get
their exact law in steps, the Cauchy's its own Cauchy law. The red marks under
the mean's axis are &mu; and one and two standard errors either side. While
the curve is shown, the statistics say which law it is, or why there is
none.</li>
<li><b>Population Curve</b> (View &gt; Population Curve, Ctrl+P): what the
population would put in each yellow and green bar.</li>
<li><b>Caption</b> (View &gt; Caption, Ctrl+Shift+T): a line under the picture
saying what it shows; copied and saved pictures always carry it.</li>
<li><b>Statistics</b> (View &gt; Statistics, Ctrl+T), above the blue histogram:
the sample shown and the run's seed; the mean of the sample means against &mu;;
their SD against the standard error &sigma;/&radic;m (m = observations per
sample); the share within &plusmn;1 and &plusmn;2 SE against a normal curve's
68.3 % and 95.4 %.<br>
<b>Outside the range: N values, M means</b> counts the observations so far, and
the sample means so far, that fell outside their histogram's plotted range, so
they appear in no bar.<br>
<b>Skewness</b>: the other statistics always show it. The mean shows it, against
&gamma;/&radic;m (&gamma; the population's skewness), whenever one of the
choices under <i>Beyond the mean</i> is on: Same Axis as the Population, Compare
Sample Size or Whole-Number Bins; with all of them off the mean keeps its short
start list.<br>
A theory value written with <b>&asymp;</b> is only approximately what the
statistic does (the SD of samples from a population that is not normal); the
others are exact. Lines the space above the blue histogram cannot hold go on
under it.</li>
</ul>

<h3>Beyond the mean</h3>
<ul>
<li><b>Statistic</b> (Simulation &gt; Statistic): what the blue histogram
counts for each sample: the mean, sum, median, standard deviation, variance,
minimum, maximum, range, the standardised mean z or t. The statistics compare
its mean, SD and skewness with theory's.</li>
<li><b>Same Axis as the Population</b> (View): the mean, median, minimum or
maximum on the yellow histogram's axis, so a larger sample shows a visibly
narrower histogram.</li>
<li><b>Compare Sample Size...</b> (View): the same statistic of each sample's
first M2 values, drawn as an outline over the blue bars: the same data at two
sample sizes. Choose the entry again to end the comparison.</li>
<li><b>Whole-Number Bins</b> (View): for counts (%2) every bin holds the same
whole numbers, so no bar is empty just because no value can fall in it.</li>
</ul>
<p>These choices show the run at once, from the same samples.</p>

<h3>Runs, data and pictures</h3>
<ul>
<li><b>Set Seed</b> (Simulation &gt; Set Seed..., F6): the next Reset starts the
random stream from that state. The same seed gives the same data on every
computer.</li>
<li><b>Samples</b> (Simulation &gt; Samples..., Ctrl+M): samples per run,
1 to 100000, from the next Reset on.</li>
<li><b>Copy Data</b> (Edit &gt; Copy Data, Ctrl+Shift+D): the run up to the
sample shown as tab-separated text, which pastes into a spreadsheet. Very
large runs leave the observations out.</li>
<li><b>Save Data</b> (File &gt; Save Data..., Ctrl+Shift+S): the same text in a
file, observations included.</li>
<li><b>Copy Picture</b> (Edit &gt; Copy Picture, Ctrl+Shift+C) for slides, or
<b>Save Picture</b> (File &gt; Save Picture..., Ctrl+S) as a PNG file: the
picture as shown, with a caption line naming the distribution, the samples
and the seed.</li>
<li><b>Lessons</b>: <b>Save Lesson</b> (File &gt; Save Lesson..., Ctrl+L) keeps
the run's settings, seed, sample shown and view in a .samplora file;
<b>Open Lesson</b> (File &gt; Open Lesson..., Ctrl+O), <b>Recent Lessons</b>, or
dropping the file on the window shows the same run again on any computer.</li>
</ul>

<h3>In a classroom</h3>
<p><b>Zoom In</b> (View &gt; Zoom In, Ctrl++ or Ctrl+=) makes the picture's
numbers, statistics and lines bigger for the back row, as far as the picture
has room for them; <b>Zoom Out</b> (Ctrl+-) and <b>Actual Size</b> (Ctrl+0) go
back. A larger window draws them larger too, up to twice their size.
<b>Full Screen</b> (View &gt; Full Screen, F11) shows the picture alone on the
whole screen; F11 again brings the window back.</p>
<p><b>Keyboard</b></p>
<ul>
<li><b>Tab</b> goes from top to bottom: Distribution, the parameter fields in
use, #&nbsp;Observations, #&nbsp;Bins, #&nbsp;x-Mean Bins, Reset, the slider,
Play. <b>Enter</b> in any field is Reset.</li>
<li><b>Alt letters</b>: Alt+D Distribution, Alt+A the <i>a</i> field, Alt+N the
<i>n</i> field, Alt+K the <i>k</i> field (gamma), Alt+X the <i>x&#8320;</i> field
(Cauchy), Alt+W the <i>w</i> field (normal mixture), Alt+O #&nbsp;Observations, Alt+B #&nbsp;Bins, Alt+M
#&nbsp;x-Mean Bins, Alt+R Reset, Alt+I the slider (Iteration&nbsp;#), Alt+P
Play.</li>
<li><b>Menus</b>: Alt+F File, Alt+E Edit, Alt+V View, Alt+S Simulation, Alt+H
Help. Help &gt; <b>How to Use</b> (F1) opens this guide.</li>
</ul>
)";

// A kind as the guide's list of kinds introduces it. One it names by its
// entry in the distribution list (From Data) is in bold, as is every entry
// and control the guide names.
QString Introduced(const TKindRow& kind) {
  // A kind without an introduction of its own falls back to its plain words, so Introduction may
  // be null but Words may not.
  const char* words = kind.Introduction ? kind.Introduction : kind.Words;
  const QString text = QString::fromUtf8(words).toHtmlEscaped();
  // The string_view makes this a comparison of characters, not of pointers. It uses the words
  // before escaping, since an ampersand turned into an entity would no longer match the list's
  // entry. The tags are put round text already escaped, so they stay markup while the name itself
  // cannot become any.
  return std::string_view(words) == kind.ListText ? QStringLiteral("<b>%1</b>").arg(text) : text;
}

}  // namespace

// Takes the table as an argument, so the text can be built from another list of kinds without a
// dialog. `kinds` must be in the order of the TDistType values and hold at least one kind after
// Uniform: subspan needs Uniform to be inside the table, and takeLast needs an entry to take.
QString THowToForm::GuideHtml(std::span<const TKindRow> kinds) {
  QStringList later;
  // Uniform's value serves as its index in the table, so + 1 starts at the kind that follows it. A
  // kind appended to the table enters the guide without a change here.
  for (const TKindRow& kind : kinds.subspan(dtUniform + 1)) later.append(Introduced(kind));
  // Split off so that it can be joined with "and" instead of a comma: A, B and C become "A, B and
  // C". A single kind leaves the rest empty and stands alone, without a stray "and" before it.
  const QString last = later.takeLast();
  const QString laterKinds =
      later.isEmpty() ? last : later.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
  QStringList counts;
  // Goes through the whole table, not just the kinds after Uniform, because the whole-number bins
  // apply to the early kinds too. The plain words are used here, not the introductions, as the
  // list stands inside brackets in mid-sentence.
  for (const TKindRow& kind : kinds)
    if (kind.Values == TKindValues::Whole) counts.append(QString::fromUtf8(kind.Words).toHtmlEscaped());
  // Both gaps are filled by one call, in a single pass over the template. Two chained calls would
  // search the inserted names as well, and a "%2" inside one of them would be replaced by the
  // second list.
  return QString::fromUtf8(Guide).arg(laterKinds, counts.join(QStringLiteral(", ")));
}

THowToForm::THowToForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("How to Use"));
  setFont(WindowFont(13));
  // Not modal, so the reader can follow the steps in the main window while the guide is open.
  setModal(false);
  // Sets the width before the first showing, which THelpMenu::HowToUse relies on when it works out
  // whether the guide fits beside the main window.
  resize(520, 640);

  Text = new QTextBrowser(this);
  Text->setHtml(GuideHtml(KindTable));
  // Read out by screen readers, as the text area has no visible label to name it.
  Text->setAccessibleName(QStringLiteral("How to use Samplora Demo"));
  CloseButton = new QPushButton(QStringLiteral("&Close"), this);
  CloseButton->setDefault(true);
  // Hiding keeps the dialog alive, so the pointer held by THelpMenu stays valid and the guide can
  // be shown again.
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::hide);

  // Created without a parent; addLayout below hands it to the dialog's layout, which then owns it.
  // The stretch keeps Close at the right edge at whatever width the dialog is given.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text);
  layout->addLayout(buttons);
}
