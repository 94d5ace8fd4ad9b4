// The editor with 65,535 strings, on the offscreen platform with the real dialog: opening the
// file until the tree is painted, changing the selection, typing a translation and leaving it,
// and "Next to be translated" across the whole tree. Open and search are printed with their
// ratio to a reference measured in the same run: the plain read of the file, and the same walk
// over tree and table without the dialog. Goals: open and show under 1 s, a selection change
// well under one frame (16 ms), a translation left under 100 ms, Ctrl+Enter under 16 ms, a
// keystroke under 4 ms, the search under 50 ms, the peak memory within 8 times the file; with
// the spelling of the file's language and a translation memory of a 65,535-string reference on.
// Times are wall clock, best of several runs.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/controls/BlockTreeModel.h"
#include "app/window/CQuorvelDlg.h"
#include "app/controls/ControlIds.h"
#include "app/translator/FindingsList.h"
#include "app/translator/ReplaceDialog.h"
#include "app/translator/StringOverview.h"
#include "app/translator/TranslatorTools.h"
#include "app/controls/UserDialogs.h"
#include "files/DefinitionFile.h"
#include "files/Merge.h"
#include "model/TextCodec.h"

using namespace quorvel;

namespace {

class SilentHooks : public UserDialogs {
public:
    QString getOpenFileName(QWidget*, const QString&) override { return openAnswer; }
    QString openAnswer;  // the file "Merge" is given
    void message(QWidget*, const QString& text, const QString&, QMessageBox::Icon) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return true; }
};

double seconds(const std::function<void()>& job, int runs) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        job();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Best of runs of a job that times itself.
double bestOf(const std::function<double()>& job, int runs) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) best = std::min(best, job());
    return best;
}

// 65,535 strings with realistic texts, all translated but the last one; `blockSize` strings per
// block (0: every string at the top level).
std::vector<uint8_t> makeFile(unsigned blockSize) {
    BlockTree tree;
    StringDefTable table;
    BlockTree::Item block = BlockTree::NONE;
    for (unsigned id = 1; id <= 0xFFFF; ++id) {
        if (blockSize && (id - 1) % blockSize == 0)
            block = tree.insertLast(BlockTree::NONE, fromAscii("Block " + std::to_string(id / blockSize)), 0);
        const std::string n = std::to_string(id);
        tree.insertLast(block, fromAscii("TXT_" + n), id);
        StringDef& d = table.findOrInsert(static_cast<uint16_t>(id));
        d.name = fromAscii("TXT_" + n);
        d.defaultText = fromAscii("Setting " + n + ": press OK to confirm");
        d.translation = fromUtf8("Einstellung " + n + ": mit OK best\xC3\xA4tigen");
        d.translated = id == 0xFFFF ? 0 : 1;
        d.description = fromAscii("shown in the settings menu");
    }
    return encodeDefinitions(tree, table);
}

void paint(CQuorvelDlg& dlg) {
    QCoreApplication::processEvents();
    dlg.treeView()->viewport()->repaint();
}

void benchLayout(const char* title, unsigned blockSize, const QString& dir) {
    // The name says German: the spelling of the file's language is on. A reference file of the
    // same size feeds the translation memory.
    const QString path = dir + QStringLiteral("/bench_%1_de.strdef").arg(blockSize);
    const QString reference = dir + QStringLiteral("/reference_%1.strdef").arg(blockSize);
    {
        const auto bytes = makeFile(blockSize);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        QFile r(reference);
        r.open(QIODevice::WriteOnly | QIODevice::Truncate);
        r.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    const std::string nativePath = QFile::encodeName(path).toStdString();
    std::printf("\n%s\n", title);

    const double read = seconds([&] {
        BlockTree tree;
        StringDefTable table;
        ReadDefinitions(nativePath, tree, table);
    }, 5);

    // A new window for each run, as at start-up with the file on the command line.
    SilentHooks hooks;
    std::unique_ptr<CQuorvelDlg> window;
    const double open = bestOf([&] {
        CQuorvelDlg::Options options;
        options.memoryFiles = {reference};
        window = std::make_unique<CQuorvelDlg>(options, &hooks);
        window->show();
        paint(*window);
        auto start = std::chrono::steady_clock::now();
        window->openFile(path);
        paint(*window);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }, 5);
    CQuorvelDlg& dlg = *window;
    std::printf("  open and show the tree   %8.1f ms   (read alone %6.1f ms, ratio %.2f)  goal < 1000 ms\n",
                open * 1e3, read * 1e3, open / read);

    // Selection changes spread over the whole tree, each with its repaint.
    const BlockTree& tree = dlg.blockTree();
    std::vector<BlockTree::Item> strings;
    for (BlockTree::Item i = tree.nextInPreOrder(BlockTree::NONE); i != BlockTree::NONE; i = tree.nextInPreOrder(i))
        if (tree.data(i) != 0) strings.push_back(i);
    const int picks = 200;
    size_t k = 0;
    const double select = seconds([&] {
        for (int i = 0; i < picks; ++i) {
            k = (k + 7919 * 13) % strings.size();
            dlg.selectItem(strings[k]);
            paint(dlg);
        }
    }, 3) / picks;
    std::printf("  selection change          %8.3f ms   goal < 16 ms\n", select * 1e3);

    // A translation typed and left: the text is kept, its checks run as it is typed, and leaving
    // the box checks the whole file again.
    auto* box = dlg.findChild<QPlainTextEdit*>(QString::number(ids::IDC_TRANSLATION));
    const double leave = seconds([&] {
        for (int i = 0; i < picks / 10; ++i) {
            k = (k + 7919 * 13) % (strings.size() - 1);  // the last one stays untranslated
            dlg.selectItem(strings[k]);
            box->setPlainText(QStringLiteral("Einstellung %1 ge\u00e4ndert").arg(i));
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(box, &out);
            paint(dlg);
        }
    }, 3) / (picks / 10);
    std::printf("  translate and leave       %8.3f ms   goal < 100 ms\n", leave * 1e3);

    // Ctrl+Enter: the text kept and marked, its checks, the journal, and the next untranslated
    // string (the last one: the walk goes round the whole tree).
    const double commitNext = seconds([&] {
        for (int i = 0; i < picks / 10; ++i) {
            k = (k + 7919 * 13) % (strings.size() - 1);
            dlg.selectItem(strings[k]);
            box->setFocus();
            box->setPlainText(QStringLiteral("Einstellung %1 best\u00e4tigt").arg(i));
            dlg.tools()->commitAndNext(true);
            paint(dlg);
        }
    }, 3) / (picks / 10);
    std::printf("  Ctrl+Enter                %8.3f ms   goal < 16 ms\n", commitNext * 1e3);

    // A keystroke in the translation box: the text's checks, the title, the typed-text timer.
    dlg.selectItem(strings[k]);
    box->setFocus();
    const double keystroke = seconds([&] {
        for (int i = 0; i < picks; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(box, &release);
        }
    }, 3) / picks;
    std::printf("  keystroke                 %8.3f ms   goal < 4 ms\n", keystroke * 1e3);

    // The table of all strings: sorted by name, then only the untranslated ones.
    StringOverview* overview = dlg.tools()->overview();
    overview->show();
    const double sortByName = seconds([&] {
        overview->view()->sortByColumn(StringTableModel::ColumnName, Qt::DescendingOrder);
        overview->view()->sortByColumn(StringTableModel::ColumnName, Qt::AscendingOrder);
    }, 3) / 2;
    const double filterUntranslated = seconds([&] {
        overview->shown()->setCurrentIndex(static_cast<int>(StringFilter::Show::Untranslated));
        overview->shown()->setCurrentIndex(static_cast<int>(StringFilter::Show::All));
    }, 3) / 2;
    overview->view()->sortByColumn(StringTableModel::ColumnId, Qt::AscendingOrder);
    overview->hide();
    std::printf("  table: sort by name       %8.1f ms   filter by state %6.1f ms   goal < 100 ms each\n",
                sortByName * 1e3, filterUntranslated * 1e3);

    // Replace across every translation: the preview of 65,535 changes, then the replacement.
    ReplaceDialog* replace = dlg.tools()->replace();
    replace->findField()->setText(QStringLiteral("Einstellung"));
    replace->replaceField()->setText(QStringLiteral("Option"));
    const double preview = seconds([&] { replace->showPreview(); }, 1);
    const int changes = replace->preview()->topLevelItemCount();
    const double replaced = seconds([&] { replace->replaceAll(); }, 1);
    replace->undoLast();
    std::printf("  replace: preview %d   %8.1f ms   replace all %6.1f ms   goal < 1000 ms each\n", changes,
                preview * 1e3, replaced * 1e3);

    // Every finding of the file collected for its list, and F8 to the next string with one: every
    // fifth translation ends with another sign than its default text first, a finding.
    dlg.editTable([](StringDefTable& table) {
        for (auto& [id, def] : table)
            if (id % 5 == 0) def.translation += u'!';
    });
    FindingsList* findings = dlg.tools()->findings();
    const double collect = seconds([&] {
        findings->findingsChanged();
        findings->showList();
    }, 3);
    findings->hide();
    const double nextFinding = seconds([&] { findings->step(false); }, 5);
    std::printf("  findings: list %d         %8.1f ms   next finding %6.2f ms   goal < 100 ms each\n",
                findings->model()->rowCount(), collect * 1e3, nextFinding * 1e3);

    // From the first string the only untranslated one is the last: a whole circle.
    const double walk = seconds([&] {
        dlg.selectItem(strings.front());
        if (!dlg.FindNextString(true)) std::fprintf(stderr, "not found\n");
    }, 5);
    const double circle = seconds([&] {
        // The same walk over tree and table alone.
        StringDefTable& table = const_cast<StringDefTable&>(dlg.table());
        BlockTree::Item i = strings.front();
        for (;;) {
            i = tree.nextInPreOrder(i);
            if (i == BlockTree::NONE) i = tree.firstTopLevel();
            if (tree.data(i) && table.findOrInsert(static_cast<uint16_t>(tree.data(i))).translated == 0) break;
        }
    }, 5);
    std::printf("  next to be translated     %8.2f ms   (bare walk %5.2f ms, ratio %.1f)  goal < 50 ms\n",
                walk * 1e3, circle * 1e3, walk / circle);

    // A newer release with every tenth default text changed, merged in and shown with its report;
    // beside it the plain merge of the files alone. Over half a second it would need a progress.
    const QString newer = dir + QStringLiteral("/newer_%1.strdef").arg(blockSize);
    {
        BlockTree t;
        StringDefTable release;
        ReadDefinitions(nativePath, t, release);
        for (auto& [id, def] : release)
            if (id % 10 == 0) def.defaultText = fromAscii("Changed " + std::to_string(id));
        release.ver += 1;
        const auto bytes = encodeDefinitions(t, release);
        QFile f(newer);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    hooks.openAnswer = newer;
    const double merge = seconds([&] {
        dlg.OnMerge();
        paint(dlg);
    }, 1);
    const double plainMerge = seconds([&] {
        BlockTree mergedTree;
        StringDefTable table = dlg.table();
        mergeFile(QFile::encodeName(newer).toStdString(), nativePath, mergedTree, table);
    }, 3);
    std::printf("  merge a newer release     %8.1f ms   (merge alone %6.1f ms, ratio %.1f)  goal < 500 ms\n",
                merge * 1e3, plainMerge * 1e3, merge / plainMerge);
}

}  // namespace

// The peak resident memory of this process so far, in bytes.
double peakResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() * 1024;
    return 0;
}

// The editor as a translator starts it, in a process of its own: the file, its reference and
// spelling, the tree painted, one string translated. Prints the peak memory in bytes.
int peakOfOneEditor(const QString& path, const QString& reference) {
    SilentHooks hooks;
    CQuorvelDlg::Options options;
    options.memoryFiles = {reference};
    CQuorvelDlg dlg(options, &hooks);
    dlg.show();
    dlg.openFile(path);
    paint(dlg);
    dlg.FindNextString(true);
    paint(dlg);
    std::printf("%.0f\n", peakResidentBytes());
    return 0;
}

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--peak-of-one-editor")
        return peakOfOneEditor(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QTemporaryDir dir;
    std::printf("Editor with 65,535 strings (platform %s)\n", qPrintable(QGuiApplication::platformName()));
    benchLayout("256 blocks of 256 strings:", 256, dir.path());
    benchLayout("every string at the top level:", 0, dir.path());
    // One editor in a process of its own, as a translator starts it.
    const double fileBytes = static_cast<double>(makeFile(256).size());
    QProcess one;
    one.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--peak-of-one-editor"), dir.path() + QStringLiteral("/bench_256_de.strdef"),
               dir.path() + QStringLiteral("/reference_256.strdef")});
    one.waitForFinished(600000);
    const double peak = one.readAllStandardOutput().trimmed().toDouble();
    std::printf("\none editor with the file, its reference and spelling: peak memory %.0f MiB, %.1f x the file "
                "(%.1f MB)  goal <= 8 x\n",
                peak / (1 << 20), peak / fileBytes, fileBytes / 1e6);
    return 0;
}
