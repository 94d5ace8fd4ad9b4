#pragma once
#include <QDialog>

namespace quorvel {

// The About box (template 100): icon, name with version, copyright line and OK. It has no
// behaviour of its own.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    static const char* const kCaption;
    // "Quorvel, Version 1.1": major and minor of the project version.
    static QString versionLine();
    static const char* const kCopyrightLine;
};

}  // namespace quorvel
