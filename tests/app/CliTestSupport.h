#pragma once
// The batch tool run from the editor's tests, with arguments as Qt holds them; the runner itself
// is the one every test uses.
#include <QStringList>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace quorvel::testing {

inline RunResult runCli(const QStringList& arguments) {
    std::vector<std::string> args;
    for (const QString& a : arguments) args.push_back(a.toStdString());
    return runCli(args);
}

}  // namespace quorvel::testing
