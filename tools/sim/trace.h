// The simulator's frame-by-frame trace on standard output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Collects the trace in a large buffer and writes it out in big blocks.
class TraceWriter {
  public:
    explicit TraceWriter(std::FILE *out) : out_(out) {}
    ~TraceWriter() { Flush(); }
    TraceWriter(const TraceWriter &) = delete;
    TraceWriter &operator=(const TraceWriter &) = delete;

    // Each value is preceded by one space, except the first word of a line.
    TraceWriter &Word(std::string_view word);
    TraceWriter &Number(int64_t value);
    void EndLine();
    void Flush();

  private:
    void Separate();
    std::FILE *out_;
    std::string buffer_;
    bool lineStarted_ = false;
};

// The state lines of the frame just played, then, when `draws` is set, the
// drawing calls its PlayStep made, and when `sounds` is set, the sounds it
// started and its changes of music.
void PrintFrame(TraceWriter &trace, bool draws, bool sounds);
