#pragma once

#include "ui/HelpMenu.h"
#include "ui/HowToF.h"
#include "ui/LessonMenu.h"
#include "ui/MainF.h"
#include "ui/MainMenus.h"
#include "ui/NextRunMenu.h"
#include "ui/PictureView.h"
#include "ui/PopulationMenu.h"
#include "ui/ProgressOverlay.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/ShapeMenu.h"
#include "ui/WholeNumberF.h"

// The main window's parts, for the tests, the fuzzer and the window benchmark,
// which work its controls, menu entries and dialogs as a user would. The
// program itself reaches none of them.
struct TMainFormParts {
  explicit TMainFormParts(const TMainForm& form)
      : Settings(form.settings_),
        Bar(form.bar_),
        View(form.view_),
        Menus(form.menus_),
        Actions(form.actions_),
        Progress(form.progress_),
        SeedForm(form.nextRun_->SeedForm),
        SamplesForm(form.nextRun_->SamplesForm),
        HowToForm(form.help_->HowToForm),
        Lessons(form.lessons_),
        Populations(form.populations_),
        Shapes(form.shapes_) {}

  TSettingsPanel* Settings;
  TRunBar* Bar;
  TPictureView* View;
  QMenuBar* Menus;
  const TMainActions& Actions;
  TProgressOverlay* Progress;
  TWholeNumberForm* SeedForm;
  TWholeNumberForm* SamplesForm;
  THowToForm* HowToForm;
  TLessonMenu* Lessons;
  TPopulationMenu* Populations;
  TShapeMenu* Shapes;
};
