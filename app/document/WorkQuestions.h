#pragma once
// How the working file asks what becomes of the translator's work and tells what happened: the
// window answers with its message boxes, the end of a session with the safe answers, and the
// tests with the answers they were given.
#include <QString>
#include <QStringList>
#include <cstdio>

#include "files/Messages.h"

namespace quorvel {

class WorkQuestions {
public:
    virtual ~WorkQuestions() = default;
    // A question with a button for each choice, in that order: the index of the one chosen.
    // `safeChoice` is the default, and the answer when nobody is there.
    virtual int askChoice(const QString& text, const QString& caption, const QStringList& choices,
                          int safeChoice) = 0;
    // A message with the single button OK.
    virtual void show(const UserMessage& message) = 0;
    // Whether somebody answers: false at the end of a session, where only safe answers are given.
    virtual bool attended() const { return true; }
};

// Nobody is there (logout, a termination signal): every question gets its safe answer and
// every message goes to the standard error output.
class UnattendedQuestions : public WorkQuestions {
public:
    int askChoice(const QString&, const QString&, const QStringList&, int safeChoice) override { return safeChoice; }
    void show(const UserMessage& message) override { std::fprintf(stderr, "quorvel: %s\n", message.text.c_str()); }
    bool attended() const override { return false; }
};

}  // namespace quorvel
