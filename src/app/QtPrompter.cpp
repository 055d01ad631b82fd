/*
 * Puts up the tool's prompts as modal Qt dialogs over m_parent: message boxes for warnings,
 * information, errors and yes/no questions, an input dialog for passwords, and file dialogs for
 * choosing files. Box text always passes through displayed() so the tool's carriage-return line
 * breaks show. The three file prompts share runFileDialog, which is set up by a FileKind:
 * parameter files by default, text files only for saveTextFileName. A cancelled dialog gives
 * nullopt, so callers can tell it apart from an accepted empty answer.
 */
#include "app/QtPrompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// The tool's messages break lines with "\r\n" or a lone "\r", as Windows boxes do; a Qt box
// breaks only on "\n".
QString displayed(QString text)
{
    // Pairs go first; otherwise "\r\n" would become two breaks. "a\r\nb\rc" ends as "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Standard buttons: Qt writes their texts, in Chinese with the Chinese interface.
void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, displayed(text), QMessageBox::Ok, parent);
    box.exec();
}

// The kind of file a dialog is for: its filter, its default suffix, its object name.
struct FileKind
{
    const char* filter;
    const char* suffix;
    const char* objectName;
};
constexpr FileKind kParameterFile{"*.ini (*.ini)", "ini", "ParameterFileDialog"};
constexpr FileKind kTextFile{"*.txt (*.txt)", "txt", "TextFileDialog"};

std::optional<QString> runFileDialog(QWidget* parent, const QString& dir,
                                     QFileDialog::AcceptMode mode,
                                     const FileKind& kind = kParameterFile)
{
    QFileDialog dialog(parent, QString(), dir, QString::fromLatin1(kind.filter));
    dialog.setObjectName(QString::fromLatin1(kind.objectName));
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists, while saving also takes a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // A typed name without a suffix gets this one, so "params" is returned as "params.ini".
    dialog.setDefaultSuffix(QString::fromLatin1(kind.suffix));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selection returns an empty string, not nullopt.
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

} // namespace

void QtPrompter::warning(const QString& text)
{
    showBox(m_parent, QMessageBox::Warning, QStringLiteral("Warning"), text);
}

void QtPrompter::information(const QString& text)
{
    showBox(m_parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

void QtPrompter::error(const QString& text)
{
    showBox(m_parent, QMessageBox::Critical, QStringLiteral("Error"), text);
}

bool QtPrompter::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), displayed(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    // Any ending other than Yes, closing the box included, counts as no.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompter::password(const QString& title, const QString& prompt)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtPrompter::openFileName(const QString& dir)
{
    return runFileDialog(m_parent, dir, QFileDialog::AcceptOpen);
}

std::optional<QString> QtPrompter::saveFileName(const QString& dir)
{
    return runFileDialog(m_parent, dir, QFileDialog::AcceptSave);
}

std::optional<QString> QtPrompter::saveTextFileName(const QString& dir)
{
    return runFileDialog(m_parent, dir, QFileDialog::AcceptSave, kTextFile);
}
