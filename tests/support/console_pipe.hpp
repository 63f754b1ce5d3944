// A test fixture with the console attached to pipes: the test reads what the
// console has written so far without blocking, and feeds its input.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console.hpp"
#include "pipe_ends.hpp"

namespace testconsole {

class PipedConsole : public ::testing::Test {
 protected:
  // Attaches the console to fresh pipes, as a terminal or as redirected
  // output. SetUp attaches it as redirected output; a test may attach again.
  void AttachConsole(bool isTerminal) {
    ClosePipes();
    ASSERT_TRUE(testpipe::Make(out_));
    ASSERT_TRUE(testpipe::Make(in_));
    readEnd_ = out_[0];
    Devedizu::console::Attach(out_[1], in_[0], isTerminal);
  }
  void SetUp() override {
    AttachConsole(false);
  }
  void TearDown() override {
    Devedizu::console::Attach(1, 0, false);
    ClosePipes();
  }

  // What the console has written out since the last call; static so that a
  // replaced clock or another capture-less callback can look too.
  static std::string Sent() {
    return testpipe::ReadAvailable(readEnd_);
  }
  void Feed(const std::string& bytes) {
    ASSERT_TRUE(testpipe::WriteAll(in_[1], bytes));
  }
  void EndInput() {
    CloseEnd(in_[1]);
  }
  // Hands the write end over to a routine that closes it itself.
  int TakeWriteEnd() {
    const int fd = out_[1];
    out_[1] = -1;
    return fd;
  }
  void CloseReadEnd() {
    CloseEnd(out_[0]);
    readEnd_ = -1;
  }
  int OutputWriteEnd() const {
    return out_[1];
  }
  int InputWriteEnd() const {
    return in_[1];
  }

 private:
  static void CloseEnd(int& fd) {
    if (fd >= 0) testpipe::Close(fd);
    fd = -1;
  }
  void ClosePipes() {
    for (int* fd : {&out_[0], &out_[1], &in_[0], &in_[1]})
      CloseEnd(*fd);
    readEnd_ = -1;
  }
  static inline int readEnd_ = -1;
  int out_[2] = {-1, -1};
  int in_[2] = {-1, -1};
};

}  // namespace testconsole
