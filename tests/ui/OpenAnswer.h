#pragma once

#include <string>
#include <vector>

#include "ui/widgets/FileDialog.h"

// Answers every open dialog with `path` (empty: the user cancels) and records
// the captions asked, while it lives.
class TOpenAnswer {
 public:
  explicit TOpenAnswer(std::string path)
      : previous_(SetOpenFileNameHandler([this, path](const std::string& caption, const std::string&) {
          asked.push_back(caption);
          return path;
        })) {}
  ~TOpenAnswer() { SetOpenFileNameHandler(previous_); }
  std::vector<std::string> asked;

 private:
  TOpenFileNameHandler previous_;
};
