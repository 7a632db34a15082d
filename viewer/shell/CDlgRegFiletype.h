// The file-association dialog "ファイルの関連付け": associates report
// sources (".out") and compressed reports (".RKB") with the viewer for the
// current user, through the desktop's MIME types and a desktop entry.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;

class CDlgRegFiletype : public QDialog {
public:
    // program: the viewer's executable the desktop entry starts (UTF-8);
    // empty: the running program.
    explicit CDlgRegFiletype(QWidget *parent = nullptr, const std::string &program = {});

    bool m_source = false; // "*.OUT(Orvin ソース)"
    bool m_binary = false; // "*.RKB(Orvinバイナリ)"

    int DoModal();

    // The MIME types and the viewer's desktop entry.
    static const char *const kSourceType;  // "application/x-orvin-source"
    static const char *const kBinaryType;  // "application/x-orvin-binary"
    static const char *const kDesktopId;   // "orvin.desktop"
    // Whether the type opens with the viewer now.
    static bool IsAssociated(const char *mimeType);

private:
    void OnOK();

    std::string m_program;
    QCheckBox *m_sourceBox = nullptr;
    QCheckBox *m_binaryBox = nullptr;
};
