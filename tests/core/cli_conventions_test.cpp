// quorvel-cli keeps the conventions of Unix tools: --version, short answers to a wrong command
// line, "-" for standard input and output, output that cannot be written is a failure, any file
// name the system allows, and one JSON document from check --json whatever happens.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "QuorvelVersion.h"
#include "files/DefinitionFile.h"
#include "support/FileTestSupport.h"
#include "support/font_fixtures.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::RunResult;
using testing::ScratchDir;

const std::string kDemo = std::string(QUORVEL_SOURCE_DIR) + "/examples/demo.strdef";

size_t lineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// A scratch directory with the files every command can work on: the demo definitions, a newer
// release of them, a PO file and an export file.
class CliConventions : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(kDemo, dir / "in.strdef");
        BlockTree tree;
        StringDefTable table;
        ASSERT_TRUE(ReadDefinitions(kDemo, tree, table).ok());
        table.ver += 1;
        testing::writeBytes(dir / "new.strdef", encodeDefinitions(tree, table));
        ASSERT_EQ(run("po-export in.strdef -o de.po").exitCode, 0);
        ASSERT_EQ(run("export in.strdef in.v5tx FONT").exitCode, 0);
    }

    // Runs quorvel-cli in the scratch directory on a command line as the tables write it: its
    // words, FONT for the test font, "< name" for a file on standard input (given through a
    // socket with inputThroughSocket). The PO header's dates are fixed so that outputs compare.
    RunResult run(const std::string& line, bool inputThroughSocket = false) {
        testing::RunOptions options = optionsFor(inputThroughSocket);
        return testing::runCli(argsOf(line, options), options);
    }
    testing::RunOptions optionsFor(bool inputThroughSocket = false) {
        return {.workingDir = dir.path(),
                .inputThroughSocket = inputThroughSocket,
                .env = {{"SOURCE_DATE_EPOCH", "1700000000"}}};
    }
    // The arguments of a command line as run() reads it; "< name" sets the input of options.
    std::vector<std::string> argsOf(const std::string& line, testing::RunOptions& options) {
        std::vector<std::string> args;
        const std::vector<std::string> words = testing::words(line);
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i] == "FONT") {
                args.insert(args.end(), {"--font", "DejaVu Sans"});
            } else if (words[i] == "<" && i + 1 < words.size()) {
                options.input = bytesOf(words[++i]);
            } else {
                args.push_back(words[i]);
            }
        }
        return args;
    }
    std::string bytesOf(const std::string& name) {
        const testing::Bytes bytes = readBytes(dir / name);
        return std::string(bytes.begin(), bytes.end());
    }

    ScratchDir dir;
};

TEST_F(CliConventions, VersionHelpAndWrongCommandLines) {
    const RunResult version = run("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("quorvel-cli ") + kQuorvelVersion + "\n");

    for (const char* help : {"help", "--help"}) {
        const RunResult r = run(help);
        EXPECT_EQ(r.exitCode, 0) << help;
        EXPECT_NE(r.out.find("Subcommands:"), std::string::npos) << help;
    }
    const RunResult helpHelp = run("help help");  // as completion offers it
    EXPECT_EQ(helpHelp.exitCode, 0) << helpHelp.err;
    EXPECT_EQ(helpHelp.out, run("--help").out);
    const RunResult commandHelp = run("help merge");
    EXPECT_EQ(commandHelp.exitCode, 0);
    EXPECT_NE(commandHelp.out.find("quorvel-cli merge de.strdef"), std::string::npos) << commandHelp.out;

    // What is wrong, then where to read more: two lines on standard error, nothing on standard output.
    const struct {
        std::string args;
        std::string what;
        std::string hint;
    } wrong[] = {
        {"", "quorvel-cli: no command given", "quorvel-cli --help"},
        {"frob in.strdef", "quorvel-cli: unknown command 'frob'", "quorvel-cli --help"},
        {"help frob", "quorvel-cli: unknown command 'frob'", "quorvel-cli --help"},
        {"--frob", "quorvel-cli: ", "quorvel-cli --help"},
        {"info", "quorvel-cli info: ", "quorvel-cli info --help"},
        {"info a b", "quorvel-cli info: ", "quorvel-cli info --help"},
        {"check in.strdef --frob", "quorvel-cli check: ", "quorvel-cli check --help"},
        {"preview in.strdef --id 70000 --font x -o x.png", "quorvel-cli preview: ", "quorvel-cli preview --help"},
        {"preview in.strdef --id 1 --font x -o x.png --size 9", "quorvel-cli preview: --size must be",
         "quorvel-cli preview --help"},
        {"merge - - -o out.strdef < in.strdef", "quorvel-cli merge: standard input can be read only once",
         "quorvel-cli merge --help"},
        {"po-import - - -o out.strdef < in.strdef", "quorvel-cli po-import: standard input can be read only once",
         "quorvel-cli po-import --help"},
        {"pretranslate - --tm - -o out.strdef < in.strdef",
         "quorvel-cli pretranslate: standard input can be read only once", "quorvel-cli pretranslate --help"},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.what, 0), 0u) << r.err;
        EXPECT_EQ(lineCount(r.err), 2u) << r.err;
        EXPECT_NE(r.err.find("Try '" + c.hint + "' for more information.\n"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "out.strdef"));

    // An empty file or font name (an unset variable in a script) names nothing: the command line
    // is wrong.
    const struct {
        std::vector<std::string> args;
        std::string what;
    } empty[] = {
        {{"info", ""}, "quorvel-cli info: FILE: the file name is empty"},
        {{"po-export", "in.strdef", "-o", ""}, "quorvel-cli po-export: --output: the file name is empty"},
        {{"merge", "in.strdef", "", "-o", "out.strdef"}, "quorvel-cli merge: NEW: the file name is empty"},
        {{"generate", "in.strdef", "--no-build", "-C", ""}, "quorvel-cli generate: --directory: the file name is empty"},
        {{"pretranslate", "in.strdef", "--tm", "new.strdef", "", "-o", "out.strdef"},
         "quorvel-cli pretranslate: --tm: the file name is empty"},
        {{"check", "in.strdef", "--font", ""}, "quorvel-cli check: --font: the font name is empty"},
        {{"export", "in.strdef", "out.v5tx", "--font", ""}, "quorvel-cli export: --font: the font name is empty"},
    };
    for (const auto& c : empty) {
        SCOPED_TRACE(testing::commandLine(c.args));
        const RunResult r = testing::runCli(c.args, {.workingDir = dir.path()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.rfind(c.what + "\n", 0), 0u) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "out.strdef"));
}

// Each command reads "-" as standard input and gives what it gives for the file itself.
TEST_F(CliConventions, EveryInputFileCanBeStandardInput) {
    const struct {
        std::string named;      // with the file named; OUT stands for the output
        std::string piped;      // with "-", the file on standard input
        std::string stdinFile;
        std::string output;     // the file both write, compared; empty: standard output is compared
    } cases[] = {
        {"info in.strdef", "info -", "in.strdef", ""},
        {"dump in.strdef", "dump -", "in.strdef", ""},
        {"check in.strdef --json FONT", "check - --json FONT", "in.strdef", ""},
        {"verify in.v5tx", "verify -", "in.v5tx", ""},
        {"merge in.strdef new.strdef -o OUT", "merge - new.strdef -o OUT", "in.strdef", "OUT"},
        {"merge in.strdef new.strdef -o OUT", "merge in.strdef - -o OUT", "new.strdef", "OUT"},
        {"export in.strdef OUT FONT", "export - OUT FONT", "in.strdef", "OUT"},
        {"lang in.strdef -o OUT", "lang - -o OUT", "in.strdef", "OUT"},
        {"preview in.strdef --id 1 -o OUT FONT", "preview - --id 1 -o OUT FONT", "in.strdef", "OUT"},
        {"generate in.strdef --no-build -C OUT", "generate - --no-build -C OUT", "in.strdef", "OUT/texts.bin"},
        {"po-import in.strdef de.po -o OUT", "po-import - de.po -o OUT", "in.strdef", "OUT"},
        {"po-import in.strdef de.po -o OUT", "po-import in.strdef - -o OUT", "de.po", "OUT"},
        // The header names the input file, so only the entries compare.
        {"po-export in.strdef -o OUT", "po-export - -o OUT", "in.strdef", "entries of OUT"},
        {"pretranslate in.strdef --tm new.strdef -o OUT", "pretranslate - --tm new.strdef -o OUT", "in.strdef", "OUT"},
        {"pretranslate in.strdef --tm new.strdef -o OUT", "pretranslate in.strdef --tm - -o OUT", "new.strdef", "OUT"},
    };
    auto with = [](std::string text, const std::string& out) {
        if (const size_t at = text.find("OUT"); at != std::string::npos) text.replace(at, 3, out);
        return text;
    };
    // Standard input is a file, or a socket, which cannot be opened again by name.
    for (const auto& c : cases) {
        for (const bool socket : {false, true}) {
            SCOPED_TRACE(c.piped + (socket ? " through a socket" : ""));
            for (const char* out : {"named.out", "piped.out"}) {
                fs::remove_all(dir / out);
                if (c.named.starts_with("generate")) fs::create_directory(dir / out);
            }
            const RunResult named = run(with(c.named, "named.out"));
            const RunResult piped = run(with(c.piped, "piped.out") + " < " + c.stdinFile, socket);
            EXPECT_EQ(named.exitCode, 0) << named.err;
            EXPECT_EQ(piped.exitCode, 0) << piped.err;
            if (c.output.empty()) {
                std::string expected = named.out;  // only the file's name differs
                for (size_t at; (at = expected.find(c.stdinFile)) != std::string::npos;)
                    expected.replace(at, c.stdinFile.size(), "standard input");
                EXPECT_EQ(piped.out, expected);
            } else if (c.output.starts_with("entries of ")) {
                const std::string namedPo = bytesOf("named.out"), pipedPo = bytesOf("piped.out");
                const std::string firstEntry = "\n\n";  // the end of the header entry
                ASSERT_NE(namedPo.find(firstEntry), std::string::npos) << namedPo;
                EXPECT_EQ(pipedPo.substr(pipedPo.find(firstEntry)), namedPo.substr(namedPo.find(firstEntry)));
            } else {
                EXPECT_TRUE(bytesOf(with(c.output, "piped.out")) == bytesOf(with(c.output, "named.out")));
            }
        }
    }
}

// A command whose output is one file writes it to standard output for "-", byte for byte what
// it writes into a file, and nothing else there; so it does for a name of standard output,
// where its summary line would otherwise end up inside the file.
TEST_F(CliConventions, EveryOutputFileCanBeStandardOutput) {
    const struct {
        std::string args;  // OUT stands for the output
    } cases[] = {
        {"merge in.strdef new.strdef -o OUT"},
        {"export in.strdef OUT FONT"},
        {"lang in.strdef -o OUT"},
        {"preview in.strdef --id 1 -o OUT FONT"},
        {"po-import in.strdef de.po -o OUT"},
        {"po-export in.strdef -o OUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto with = [&](const std::string& out) {
            std::string args = c.args;
            args.replace(args.find("OUT"), 3, out);
            return args;
        };
        fs::remove(dir / "output.file");
        ASSERT_EQ(run(with("output.file")).exitCode, 0);
        for (const std::string name : {"-", "/dev/stdout"}) {
            const RunResult piped = run(with(name));
            EXPECT_EQ(piped.exitCode, 0) << name << ": " << piped.err;
            EXPECT_TRUE(piped.out == bytesOf("output.file")) << name << ": standard output differs from the file";
        }
        EXPECT_FALSE(fs::exists(dir / "-"));
    }

    // Binary data is not poured onto a terminal (script(1) gives the command one).
    const std::string cli = "'" + testing::cliPath().string() + "'";  // script(1) hands it to a shell
    const RunResult terminal =
        testing::runProgram("script", {"-qec", cli + " lang in.strdef -o -", "/dev/null"}, {.workingDir = dir.path()});
    EXPECT_EQ(terminal.exitCode, 1) << terminal.out;
    EXPECT_NE(terminal.out.find("binary output is not written to a terminal"), std::string::npos) << terminal.out;
}

// A command that writes another kind of file never writes it over its input definition file,
// however the output names it.
TEST_F(CliConventions, OutputThatIsTheInputIsRefused) {
    fs::create_symlink("in.strdef", dir / "link.strdef");
    const testing::Bytes before = testing::readBytes(dir / "in.strdef");
    for (const std::string out : {"in.strdef", "./in.strdef", "link.strdef"}) {
        for (const std::string command : {"export in.strdef OUT FONT", "preview in.strdef --id 1 -o OUT FONT",
                                          "po-export in.strdef -o OUT"}) {
            std::string args = command;
            args.replace(args.find("OUT"), 3, out);
            SCOPED_TRACE(args);
            const RunResult r = run(args);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_NE(r.err.find(" is the definition file in.strdef itself"), std::string::npos) << r.err;
            EXPECT_EQ(testing::readBytes(dir / "in.strdef"), before);
        }
    }
    EXPECT_FALSE(fs::exists(dir / "in.strdef.bck1"));

    // Nor does po-import write the definitions over the PO file it takes the translations from.
    fs::create_symlink("de.po", dir / "link.po");
    const testing::Bytes po = testing::readBytes(dir / "de.po");
    for (const std::string out : {"de.po", "./de.po", "link.po"}) {
        SCOPED_TRACE(out);
        const RunResult r = run("po-import in.strdef de.po -o " + out);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(" is the PO file de.po itself: writing it would replace its translations"), std::string::npos)
            << r.err;
        EXPECT_EQ(testing::readBytes(dir / "de.po"), po);
    }
    EXPECT_FALSE(fs::exists(dir / "de.po.bck1"));
}

// What a command prints must reach standard output, or the job failed: the message names
// standard output and the cause, whether the disk is full or nobody reads the pipe any more (with
// SIGPIPE ignored, as some services run their jobs). A command that failed already keeps its
// own message.
TEST_F(CliConventions, OutputThatCannotBeWrittenFailsTheJob) {
    const struct {
        std::string args;
        std::string error;  // standard error, the cause left out where it ends in a blank
    } cases[] = {
        {"info in.strdef", "quorvel-cli info: standard output: "},
        {"check in.strdef", "quorvel-cli check: standard output: "},
        {"check in.strdef --json", "quorvel-cli check: standard output: "},
        {"verify in.v5tx", "quorvel-cli verify: standard output: "},
        {"dump in.strdef", "quorvel-cli dump: standard output: "},
        {"export in.strdef - FONT", "quorvel-cli export: standard output: "},
        {"lang in.strdef -o -", "quorvel-cli lang: standard output: "},
        {"pretranslate in.strdef --tm new.strdef -o -", "quorvel-cli pretranslate: standard output: "},
        {"--version", "quorvel-cli: standard output: "},
        {"--help", "quorvel-cli: standard output: "},
        {"help merge", "quorvel-cli merge: standard output: "},
        {"info missing.strdef", "quorvel-cli info: missing.strdef: cannot open: No such file or directory\n"},
    };
    const struct {
        std::string shell;  // runs "$0" "$@", the tool and its arguments, and prints its exit status
        std::string cause;
    } sinks[] = {
        {R"("$0" "$@" > /dev/full; echo "exit $?" >&2)", "No space left on device"},
        {R"(trap '' PIPE; { sleep 0.2; "$0" "$@"; echo "exit $?" >&2; } | true)", "Broken pipe"},
    };
    for (const auto& c : cases) {
        for (const auto& sink : sinks) {
            SCOPED_TRACE(c.args + " | " + sink.shell);
            testing::RunOptions options = optionsFor();
            std::vector<std::string> args{"-c", sink.shell, testing::cliPath().string()};
            std::ranges::copy(argsOf(c.args, options), std::back_inserter(args));
            const RunResult r = testing::runProgram("sh", args, options);
            const std::string error = c.error.ends_with(' ') ? c.error + sink.cause + "\n" : c.error;
            EXPECT_EQ(r.err, error + "exit 1\n");
        }
    }
}

// A name that is no UTF-8 works like any other and is shown readably.
TEST_F(CliConventions, FileNamesThatAreNotUtf8) {
    const std::string name = "b\xff\xfe.strdef";
    fs::copy_file(dir / "in.strdef", dir / name);
    fs::copy_file(testing::kDejaVuSans, dir / "f\xff.ttf");
    const std::string commands[] = {
        "export " + name + " f\xff.v5tx --font f\xff.ttf",
        "check " + name + " --font f\xff.ttf",
        "check " + name + " --json --font f\xff.ttf",
        "info " + name,
        "dump " + name,
        "check " + name,
        "merge " + name + " new.strdef -o m\xff.strdef",
        "export " + name + " e\xff.v5tx FONT",
        "lang " + name + " -o l\xff.strdef",
        "preview " + name + " --id 1 -o p\xff.png FONT",
        "generate " + name + " --no-build -C .",
        "po-export " + name + " -o d\xff.po",
        "po-import " + name + " d\xff.po -o i\xff.strdef",
        "verify e\xff.v5tx",
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const RunResult r = run(command);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.find('\xff'), std::string::npos) << r.out;
    }
    EXPECT_TRUE(fs::exists(dir / "i\xff.strdef"));
    // A failure names the file readably: the bytes that are not UTF-8 as \xNN.
    const RunResult missing = run("info n\xff\xc3\xa4\n.strdef");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("n\\xFF\xc3\xa4\\x0A.strdef: cannot open"), std::string::npos) << missing.err;
}

// With --json the answer is one JSON document, a failure included.
TEST_F(CliConventions, CheckJsonAlwaysPrintsOneDocument) {
    StringDefTable many;
    StringDef& def = many.findOrInsert(7);
    def.name = u"MANY";
    for (char16_t c = 0x3000; c < 0x3000 + 4000; ++c) def.defaultText.push_back(c);  // beyond 4096 glyphs
    BlockTree tree;
    tree.insertLast(BlockTree::NONE, u"MANY", 7);
    testing::writeBytes(dir / "many.strdef", encodeDefinitions(tree, many));
    testing::writeBytes(dir / "bad.strdef", testing::Bytes{1, 2, 3});

    const struct {
        std::string args;
        std::string error;
    } cases[] = {
        {"check missing.strdef --json", "missing.strdef: cannot open"},
        {"check bad.strdef --json", "bad.strdef: "},
        {"check - --json < bad.strdef", "standard input: "},
        {"check in.strdef --json --font /nonexistent.ttf", "/nonexistent.ttf"},
        {"check many.strdef --json FONT", "Too many characters, max. is 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        const nlohmann::json doc = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << r.out;
        ASSERT_TRUE(doc.contains("error")) << r.out;
        EXPECT_NE(doc["error"].get<std::string>().find(c.error), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;  // the message as without --json
    }
}

}  // namespace
}  // namespace quorvel
