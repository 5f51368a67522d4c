// The open-file dialog of QtDialogs.

#include "platform/filefilter.h"
#include "platform/qtdialogs.h"

#include <QDir>
#include <QFileDialog>

QString QtDialogs::openFile(const QString &title, const QString &filter)
{
    QStringList nameFilters;
    for (const FileFilterEntry &entry : parseFileFilter(filter))
        nameFilters << entry.description + QStringLiteral(" (") + entry.patterns.join(QLatin1Char(' '))
                + QLatin1Char(')');

    // Qt's own dialog: the same on every desktop, and it never moves the
    // process's working directory, which the relative default names rely on.
    const QString workingDirectory = QDir::currentPath();
    QFileDialog dialog(m_parent, title, workingDirectory);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // the file need not exist
    dialog.setNameFilters(nameFilters);
    QString chosen;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = QDir::cleanPath(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
    if (QDir::currentPath() != workingDirectory)
        QDir::setCurrent(workingDirectory);
    return chosen;
}
