#include "ui/HowToF.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/widgets/WindowFont.h"

namespace {

const char* const Guide = R"(
<h3>What this program shows</h3>
<p>It takes many samples from one population and shows how the means of
those samples behave. However lopsided the population is, the means pile up
in a bell shape around the population's mean: that is the central limit
theorem.</p>

<h3>Getting started</h3>
<ol>
<li>Choose a <b>distribution</b> on the left and type its parameters.</li>
<li>Set <b># Observations</b> (values in each sample) and the numbers of bins.</li>
<li>Press <b>Reset</b> (or Enter in any field). The first sample is drawn.</li>
</ol>

<h3>The three histograms</h3>
<ul>
<li><b>Individual</b> (yellow, top left): the values of the one sample shown now.</li>
<li><b>Cumulative</b> (green, bottom left): all values of all samples so far.
It looks more and more like the population.</li>
<li><b>x-Mean</b> (blue, right): one value per sample, its mean.
Watch it become a bell shape.</li>
</ul>
<p>The number at the <b>top left</b> of each histogram is the share of values
in its fullest bin: 0.25 means a quarter of the values fall in the tallest bar.
The numbers under each histogram are the ends of its range.</p>

<h3>Moving through the samples</h3>
<p>The <b>slider</b> at the bottom picks the sample shown: drag it, or use the
arrow keys, Page Up/Down, Home and End. <b>Play</b> (F5) steps through the
samples by itself; press it again to pause. Simulation &gt; Speed sets how fast.</p>

<h3>Curves and statistics</h3>
<p>View &gt; <b>Normal Curve</b> draws the bell shape theory predicts over the
x-mean histogram; the red marks under its axis are the population mean and one
and two standard errors either side. View &gt; <b>Population Curve</b> outlines
what the population would give in each bin.</p>
<p>The <b>statistics</b> above the x-mean histogram compare the sample means
with theory: their mean with &mu;, their spread with &sigma;/&radic;m (the
standard error, m = observations per sample), and how many fall within one and
two standard errors (about 68&nbsp;% and 95&nbsp;% for a normal curve).</p>

<h3>In a classroom</h3>
<p>View &gt; Zoom In (Ctrl++) makes the picture's text and lines bigger for the
back row; Ctrl+0 goes back to actual size. Every control can be reached with
Tab and the underlined Alt letters.</p>
)";

}  // namespace

THowToForm::THowToForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("How to Use"));
  setFont(WindowFont(13));
  setModal(false);
  resize(480, 560);

  Text = new QTextBrowser(this);
  Text->setHtml(QString::fromUtf8(Guide));
  Text->setAccessibleName(QStringLiteral("How to use Samplora Demo"));
  CloseButton = new QPushButton(QStringLiteral("&Close"), this);
  CloseButton->setDefault(true);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::hide);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text);
  layout->addLayout(buttons);
}
