// The four ways settings come in (the window's fields, a lesson, the command
// line, a page's address) hand the same numbers to the same check: the same
// value is refused in the same words and on the same field by each, and one
// that passes reaches the run to the last bit.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cli/TCommandLine.h"
#include "lesson/LessonFile.h"
#include "lesson/TLesson.h"
#include "platform/TextConv.h"
#include "tests/ui/ShownWindowTest.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"

namespace {

uint64_t Bits(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// A settings field by its key: a parameter of the kind, or a run field.
struct TEntryField {
  TSettingField Field;
  int Slot;
  std::string Option;  // the command line's option ("--param KEY" for a parameter)
  std::string LessonKey;
};

TEntryField FieldNamed(TDistType kind, const std::string& key) {
  if (key == "observations") return {TSettingField::Observations, 0, "--observations", key};
  if (key == "bins") return {TSettingField::Bins, 0, "--bins", key};
  if (key == "mean-bins") return {TSettingField::MeanBins, 0, "--mean-bins", "meanBins"};
  return {TSettingField::Param, *SlotOfKey(kind, key), "--param " + key, key};
}

using TFields = std::vector<std::pair<std::string, std::string>>;  // key, text

// The same settings for each entry: typed into the window's fields, and as
// the command line's arguments, a page's query and a lesson's bytes.
struct TEntries {
  std::string Trace;
  std::vector<std::string> Args;
  std::string Query;
  std::string Lesson;
};

class SettingsEntriesTest : public TShownWindowTest {
 protected:
  QLineEdit* Edit(const TEntryField& f) const {
    return f.Field == TSettingField::Param ? parts.Settings->ParamField(f.Slot) : parts.Bar->Field(f.Field);
  }

  // Shows the start values with `kind` chosen, types `fields` over them and
  // writes them for the other entries.
  TEntries Enter(TDistType kind, const TFields& fields) {
    const std::string name = DistNames[kind];
    TEntries e{name, {"--distribution", name}, "distribution=" + name,
               R"({"format": "samplora-lesson", "version": 1, "distribution": ")" + name + "\""};
    std::string params;
    parts.Settings->ShowSettings(TLesson::StartSettings());
    parts.Bar->ShowSettings(TLesson::StartSettings());
    parts.Settings->SetKind(kind);
    for (const auto& [key, text] : fields) {
      e.Trace += " " + key + "=" + text;
      const TEntryField f = FieldNamed(kind, key);
      Edit(f)->setText(QString::fromStdString(text));
      if (f.Field == TSettingField::Param) {
        e.Args.insert(e.Args.end(), {"--param", key + "=" + text});
        e.Query += "&param=" + key + "=" + text;
        params += std::string(params.empty() ? "" : ", ") + "\"" + key + "\": " + text;
      } else {
        e.Args.insert(e.Args.end(), {f.Option, text});
        e.Query += "&" + key + "=" + text;
        e.Lesson += ", \"" + f.LessonKey + "\": " + text;
      }
    }
    e.Lesson += ", \"params\": {" + params + "}}";
    return e;
  }
};

TEST_F(SettingsEntriesTest, EachEntryChecksTheSameNumberInTheSameWords) {
  const struct {
    TDistType kind;
    TFields fields;  // the numbers as written
    std::string refused;  // the first of fields it is laid on; empty: passes
    std::string message;
  } cases[] = {
      // 1.0000000000000002 written to 15 digits would read as 1, and pass.
      {dtBernoulli, {{"p", "1.0000000000000002"}}, "p", "p must be between 0 and 1."},
      {dtUniform, {{"a", "1"}, {"b", "1.0000000000000002"}}, "", ""},
      // Subnormal: the smallest double there is.
      {dtBinomial, {{"p", "4.9406564584124654e-324"}}, "", ""},
      {dtGeometric, {{"p", "4.9406564584124654e-324"}}, "p", "p is too small: the values would not fit the plot."},
      {dtNormal, {{"mu", "0.30000000000000004"}, {"sigma^2", "2.2250738585072014e-308"}}, "", ""},
      {dtNormal, {{"sigma^2", "-4.9406564584124654e-324"}}, "sigma^2", "sigma-squared must be greater than 0."},
      {dtBinomial, {{"p", "2"}, {"n", "0"}}, "p", "p must be between 0 and 1."},
      {dtBinomial, {{"n", "10.5"}}, "n", "n must be an integer between 1 and 1000."},
      {dtExponential, {{"lambda", "1e-300"}}, "lambda", "\u03BB is too small: the values would not fit the plot."},
      {dtDiscreteUniform, {{"a", "1.5"}}, "a", "a must be a whole number between -1000000000 and 1000000000."},
      {dtPoisson, {{"lambda", "10000.000000000002"}}, "lambda", "lambda must be at most 10000."},
      {dtNormalMixture, {{"w", "1.0000000000000002"}}, "w", "w must be between 0 and 1."},
      {dtUniform, {{"observations", "2.5"}}, "observations", "# Observations must be an integer between 1 and 1000."},
      {dtUniform, {{"observations", "1e30"}}, "observations", "# Observations must be an integer between 1 and 1000."},
      {dtUniform, {{"observations", "30"}, {"bins", "0"}}, "bins", "# Bins must be an integer between 1 and 50."},
      {dtUniform, {{"mean-bins", "50.000000000000007"}}, "mean-bins", "# x-Mean Bins must be an integer between 1 and 50."},
  };
  for (const auto& c : cases) {
    const TEntries e = Enter(c.kind, c.fields);
    SCOPED_TRACE(e.Trace);
    messages.clear();
    parts.Bar->ResetButton->click();
    const TLessonRead read = ReadLesson(e.Lesson, "t.samplora");
    const TCommandLine line = ParseCommandLine(e.Args);
    const TCommandLine page = ParseAddressQuery(e.Query);

    if (!c.refused.empty()) {
      const TEntryField f = FieldNamed(c.kind, c.refused);
      const std::string caption = "Parameter Error";
      EXPECT_EQ(messages, (std::vector<Message>{{c.message, caption}}));
      EXPECT_EQ(QApplication::focusWidget(), Edit(f)) << "the field refused is the one to mend";
      EXPECT_EQ(read.Problem, OpenErrorText("t.samplora", c.message));
      EXPECT_EQ(line.Action, TCommandAction::Fail);
      EXPECT_EQ(line.Problem, f.Option + ": " + c.message);
      EXPECT_EQ(page.Problem, line.Problem);
      continue;
    }
    EXPECT_TRUE(messages.empty()) << messages.front().first;
    ASSERT_TRUE(read.Ok()) << read.Problem;
    ASSERT_EQ(line.Action, TCommandAction::Window) << line.Problem;
    ASSERT_EQ(page.Action, TCommandAction::Window) << page.Problem;
    ASSERT_TRUE(form.Session().Ready());
    for (const auto& [key, number] : c.fields) {
      const TEntryField f = FieldNamed(c.kind, key);
      if (f.Field != TSettingField::Param) continue;
      const uint64_t exact = Bits(StrToFloat(number, '.'));
      EXPECT_EQ(Bits(form.Session().Settings().Params[f.Slot]), exact) << key;
      EXPECT_EQ(Bits(read.Lesson.Settings.Params[f.Slot]), exact) << key;
      EXPECT_EQ(Bits(line.Lesson.Settings.Params[f.Slot]), exact) << key;
      EXPECT_EQ(Bits(page.Lesson.Settings.Params[f.Slot]), exact) << key;
    }
  }
}

// A text that is no number is the window's and the command line's own
// problem (a lesson holds numbers only): each refuses it in its turn, after a
// failure the checks come to first, in the same words.
TEST_F(SettingsEntriesTest, ATextThatIsNoNumberIsRefusedInItsTurnByWindowAndCommandLine) {
  const struct {
    TDistType kind;
    TFields fields;
    std::string refused;
    Message message;
  } cases[] = {
      {dtUniform, {{"a", "5"}, {"b", "five"}}, "b", {"b must be a number.", "Parameter Error"}},
      {dtCauchy, {{"x0", "abc"}}, "x0", {"x0 must be a number.", "Parameter Error"}},
      {dtUniform, {{"b", "0,5"}}, "b", {"Use a point as the decimal separator, for example 0.5.", "Parameter Error"}},
      {dtBinomial, {{"p", "2"}, {"n", "ten"}}, "p", {"p must be between 0 and 1.", "Parameter Error"}},
      {dtNormal, {{"sigma^2", "0"}, {"mu", "x"}}, "sigma^2", {"sigma-squared must be greater than 0.", "Parameter Error"}},
      {dtNormal, {{"mu", "1e999"}}, "mu", {"mu must be a number.", "Parameter Error"}},
      {dtUniform, {{"observations", "0"}, {"bins", "x"}}, "observations",
       {"# Observations must be an integer between 1 and 1000.", "Parameter Error"}},
      {dtUniform, {{"observations", "x"}, {"bins", "0"}}, "observations",
       {"# Observations must be an integer between 1 and 1000.", "Parameter Error"}},
  };
  for (const auto& c : cases) {
    const TEntries e = Enter(c.kind, c.fields);
    SCOPED_TRACE(e.Trace);
    messages.clear();
    parts.Bar->ResetButton->click();
    const TEntryField f = FieldNamed(c.kind, c.refused);
    EXPECT_EQ(messages, (std::vector<Message>{c.message}));
    EXPECT_EQ(QApplication::focusWidget(), Edit(f));
    EXPECT_EQ(ParseCommandLine(e.Args).Problem, f.Option + ": " + c.message.first);
    EXPECT_EQ(ParseAddressQuery(e.Query).Problem, f.Option + ": " + c.message.first);
  }
}

}  // namespace
