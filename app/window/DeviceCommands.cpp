// The device side of the main dialog: "Choose Font" renders the device font from a chosen font,
// the preview draws the selected text with it, "Export with font" writes texts and font into an
// export file, and "Generate for src." writes the firmware sources. The work is done by font/ and
// device/, exactly as quorvel-cli does it; this side asks the dialogs and shows the messages.
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/device/CBitmapRect.h"
#include "app/window/CQuorvelDlg.h"
#include "app/document/WorkingFile.h"
#include "app/controls/UserDialogs.h"
#include "app/settings/EditorSettings.h"
#include "app/controls/TextBoxes.h"
#include "device/ExportFile.h"
#include "device/FirmwareSources.h"
#include "device/GlyphRecord.h"
#include "font/ExportReview.h"
#include "font/Preview.h"
#include "font/StringChecks.h"

namespace quorvel {

namespace {

const char* const kErrorCaption = QT_TRANSLATE_NOOP("quorvel::CQuorvelDlg", "ERROR");
const char* const kExportFilter = QT_TRANSLATE_NOOP("quorvel::CQuorvelDlg", "Vard-5 text definition files (*.v5tx)");
const char* const kExportSuffix = "v5tx";

// The wait cursor while the glyphs are drawn or the firmware build runs.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Running out of memory is a warning, as everywhere in the device commands; the rest are errors.
QMessageBox::Icon iconOf(DeviceError error) {
    return error == DeviceError::OutOfMemory ? QMessageBox::Warning : QMessageBox::Critical;
}

}  // namespace

void CQuorvelDlg::ChooseFontAndRender() {
    if (!m_doc->isLoaded()) return;
    if (m_renderRequested && m_doc->chosenFont().empty()) return;  // the export asked, but no font is chosen

    if (!m_renderRequested) {
        // No font is chosen until the dialog gives one; a cancel leaves it so, while the glyphs
        // and the translation box keep those of the earlier choice. The dialog starts from it.
        const FontChoice previous = std::exchange(m_doc->chosenFont(), FontChoice{});
        FontChoice chosen = m_hooks->chooseFontFrom(this, previous);
        if (chosen.empty()) return;
        m_doc->chosenFont() = std::move(chosen);
    }
    if (const std::optional<FontError> error = renderChosenFont(RenderTrim::TrimFirst)) {
        // The earlier glyphs stay in use, whole, and the editor goes on; renderRequested stays
        // set, so an export that asked for this render stops.
        m_hooks->message(this, text(fontErrorMessage(*error)), tr(kErrorCaption),
                         error->status == FontStatus::OutOfMemory ? QMessageBox::Warning : QMessageBox::Critical);
        return;
    }
    m_renderRequested = false;
    showNotice({});  // a note that a font could not be used is out of date now
}

std::optional<FontError> CQuorvelDlg::renderChosenFont(RenderTrim trim) {
    m_doc->chosenFont().height = RENDER_HEIGHT;
    std::variant<RenderedFont, FontError> rendered;
    {
        WaitCursor wait;
        // "Choose Font" and the export trim the translations they render, as the device's texts
        // are trimmed; the font remembered from the last session is rendered for the texts as
        // they are, changing nothing in the file.
        if (trim == RenderTrim::TrimFirst)
            m_doc->editStrings([](StringDefTable& table) {
                for (auto& [id, def] : table) def.trimTranslation();
            });
        rendered = renderFontForTexts(m_doc->chosenFont(), m_doc->table());
    }
    if (const auto* error = std::get_if<FontError>(&rendered)) return *error;
    m_doc->setGlyphs(std::move(std::get<RenderedFont>(rendered)));
    RefreshPreview();

    // The translation box shows its text in the chosen face, as high as the default text's.
    m_doc->chosenFont().height = QFontInfo(m_editDefaultText->font()).pixelSize();
    const std::string& family = m_doc->glyphs()->face.family.empty() ? m_doc->chosenFont().faceName : m_doc->glyphs()->face.family;
    QFont translationFont(text(family));
    translationFont.setWeight(static_cast<QFont::Weight>(m_doc->chosenFont().weight));
    translationFont.setItalic(m_doc->chosenFont().italic);
    if (!m_doc->glyphs()->face.style.empty()) translationFont.setStyleName(text(m_doc->glyphs()->face.style));
    translationFont.setPixelSize(m_doc->chosenFont().height);
    m_editTranslation->setFont(translationFont);
    return std::nullopt;
}

void CQuorvelDlg::RefreshPreview() {
    // Before the control's first paint there is no picture: nothing is cleared or drawn.
    const std::span<uint32_t> pixels = m_preview->pixels();
    if (pixels.empty()) return;
    if (!m_pCurrentDef) {
        m_preview->setAccessibleDescription(tr("The selected string as the device shows it"));
        // Cleared only; the old picture shows until the control is painted for another reason.
        drawPreview(pixels, m_preview->pictureWidth(), m_preview->pictureHeight(), m_doc->glyphs(), nullptr);
        return;
    }
    // The stored text, as the device will show it (trimmed): what is typed shows once it is
    // committed.
    const std::u16string_view view = m_pCurrentDef->effectiveText();
    // The picture's text for a screen reader, as the device shows it.
    m_preview->setAccessibleDescription(QString::fromStdU16String(std::u16string(view)));
    drawPreview(pixels, m_preview->pictureWidth(), m_preview->pictureHeight(), m_doc->glyphs(), &view);
    m_preview->update();
}

void CQuorvelDlg::ExportWithFont() {
    if (!m_doc->isLoaded()) return;
    const QString caption = tr(kErrorCaption);
    if (m_doc->chosenFont().empty()) {
        m_hooks->message(this, text(fontErrorMessage({FontStatus::NoFontChosen, {}, {}})), caption,
                         QMessageBox::Warning);
        return;
    }
    // The font is rendered again from the texts as they are now; a failed render has reported
    // itself.
    m_renderRequested = true;
    ChooseFontAndRender();
    if (m_renderRequested) return;
    // What the batch tool refuses and warns of, in its words.
    bool textsHoldNul = false;
    for (const auto& [id, def] : m_doc->table())
        if (def.effectiveText().find(u'\0') != std::u16string_view::npos) textsHoldNul = true;
    const ExportReview review = reviewExport(*m_doc->glyphs(), m_doc->table(), textsHoldNul);
    if (!review.refusal.empty()) {
        m_hooks->message(this, text(review.refusal), caption, QMessageBox::Critical);
        return;
    }

    const QString chosen = m_hooks->getSaveFileNameFor(this, tr(kExportFilter),
                                                       QString::fromLatin1(kExportSuffix), suggestedExportPath());
    if (chosen.isEmpty()) return;
    rememberFolder(FileDialogKind::Export, chosen);

    // Written to a temporary file beside the target, which takes the target's name only when
    // complete: a failure leaves no partial file and an existing one untouched.
    const std::filesystem::path target(QFile::encodeName(chosen).toStdString());
    DeviceStatus status;
    ExportSummary summary;
    {
        WaitCursor wait;
        m_doc->editStrings([&](StringDefTable& table) {
            status = writeExportFile(target, table, ExportGlyphs{m_doc->glyphs()->glyphTable, m_doc->glyphs()->glyphData}, &summary);
        });
    }
    if (status.ok()) {
        QStringList notice{tr("Wrote %1 (%2 bytes)").arg(chosen).arg(summary.fileSize)};
        std::vector<std::string> warnings = review.warnings;
        if (const std::optional<std::string> full = textPoolWarning(summary.counts)) warnings.push_back(*full);
        for (const std::string& warning : warnings) notice.append(tr("warning: ") + text(warning));
        showNotice(notice.join(QStringLiteral("; ")));
        return;
    }
    const QString message = status.error == DeviceError::CannotCreate ? tr("Can't create file")
                                                                       : text(status.message());
    m_hooks->message(this, message, caption, iconOf(status.error));
}

void CQuorvelDlg::GenerateForSource() {
    if (!m_doc->isLoaded()) return;
    // The definitions are saved first; a save that failed has been reported and ends the command.
    if (saveWorkingFile() != SaveOutcome::Saved) return;

    // Into the current directory, where make_texts.bat is looked for; named in full in messages.
    std::error_code error;
    std::filesystem::path dir = std::filesystem::current_path(error);
    if (error) dir = ".";

    FirmwareResult result;
    {
        WaitCursor wait;
        m_doc->editStrings([&](StringDefTable& table) { result = generateFirmwareSources(table, dir, true); });
    }
    if (result.written()) return;  // whatever make_texts.bat did is its own affair
    const QString caption = tr(kErrorCaption);
    if (result.fileErrors.empty()) {
        m_hooks->message(this, text(result.status.message()), caption, iconOf(result.status.error));
        return;
    }
    QStringList lines;
    for (const DeviceStatus& fileError : result.fileErrors) lines.append(text(fileError.message()));
    m_hooks->message(this, lines.join(QLatin1Char('\n')), caption, QMessageBox::Critical);
}

}  // namespace quorvel
