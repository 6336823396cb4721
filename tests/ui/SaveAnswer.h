#pragma once

#include <string>
#include <vector>

#include "ui/widgets/FileDialog.h"

// Answers every save dialog with `path` (empty: the user cancels) and records
// the captions asked, while it lives.
class TSaveAnswer {
 public:
  explicit TSaveAnswer(std::string path)
      : previous_(SetSaveFileNameHandler([this, path](const std::string& caption, const std::string&,
                                                      const std::string&) {
          asked.push_back(caption);
          return path;
        })) {}
  ~TSaveAnswer() { SetSaveFileNameHandler(previous_); }
  std::vector<std::string> asked;

 private:
  TSaveFileNameHandler previous_;
};
