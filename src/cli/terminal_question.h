// A question asked on the terminal while a run waits for its answer: the
// text and a prompt on stderr, one line of answer from standard input. The
// main thread keeps taking its events meanwhile, so Ctrl-C can stop the
// question (the run then takes the answer that changes nothing).
#pragma once

#include <QString>

class QEventLoop;

class TerminalQuestion {
  public:
    // Asks `text`, then `prompt`; the answer, trimmed and in lower case, or
    // empty at the end of the input or when stop() was called.
    QString ask(const QString &text, const QString &prompt);
    // A question is being asked.
    bool asking() const { return loop_ != nullptr; }
    // Ends the question being asked, unanswered.
    void stop();

  private:
    QEventLoop *loop_ = nullptr;
};
