// The open-file dialog of QtDialogs.

#include "platform/filefilter.h"
#include "platform/qtdialogs.h"
#include "platform/releasememory.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

namespace {

// The columns of Qt's dialog: name, size, type, date.
enum Column { NameColumn = 0, SizeColumn = 1, TypeColumn = 2, DateColumn = 3 };

// Qt's dialog writes sizes and dates in the desktop's locale and names every
// folder in English; the game's default locale (Japanese) writes them all
// here, as it does the type of every file.
class LocaleFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
        case SizeColumn:
            return files->isDir(source) ? QString() : locale.formattedDataSize(files->size(source));
        case TypeColumn:
            if (files->isDir(source))
                return m_folderType;
            break;
        case DateColumn:
            return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // What the desktop's file types call a folder, in the default locale.
    const QString m_folderType = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
};

// Qt's dialog opens with the column widths it had when it was last closed in
// any Qt program (or built-in ones that fit English dates), and at a size that
// cuts them. Every folder it shows gets columns as wide as their texts
// instead, the places at the left the width of theirs, and the dialog grows
// (never past the screen's free area, keeping its centre) until the columns
// fit side by side. The widths are set once the folder is read, when the
// dialog is up and laid out.
void fitColumns(QFileDialog &dialog)
{
    auto *details = dialog.findChild<QTreeView *>();
    auto *files = dialog.findChild<QFileSystemModel *>();
    auto *splitter = dialog.findChild<QSplitter *>();
    if (!details || !files || !splitter)
        return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [&dialog, details, splitter] {
        if (auto *places = qobject_cast<QAbstractItemView *>(splitter->widget(0))) {
            const int placesWidth = places->sizeHintForColumn(0) + 2 * places->frameWidth();
            const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
            if (total > placesWidth)
                splitter->setSizes({placesWidth, total - placesWidth});
        }
        for (int column : {NameColumn, SizeColumn, TypeColumn, DateColumn})
            details->resizeColumnToContents(column);
        const int missing = details->header()->length() - details->viewport()->width();
        if (missing <= 0)
            return;
        QRect frame = dialog.geometry();
        const QRect available = dialog.screen()->availableGeometry();
        frame.setWidth(qMin(frame.width() + missing, available.width()));
        frame.moveCenter(QPoint(dialog.geometry().center().x(), frame.center().y()));
        frame.moveLeft(qBound(available.left(), frame.left(), available.right() + 1 - frame.width()));
        dialog.setGeometry(frame);
    });
}

}  // namespace

QString QtDialogs::openFile(const QString &title, const QString &filter)
{
    QStringList nameFilters;
    for (const FileFilterEntry &entry : parseFileFilter(filter))
        nameFilters << entry.description + QStringLiteral(" (") + entry.patterns.join(QLatin1Char(' '))
                + QLatin1Char(')');

    // Qt's own dialog: the same on every desktop, and it never moves the
    // process's working directory, which the relative default names rely on.
    const QString workingDirectory = QDir::currentPath();
    const ReleaseFreedMemory release;
    QFileDialog dialog(m_parent, title, workingDirectory);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // the file need not exist
    dialog.setNameFilters(nameFilters);
    dialog.setProxyModel(new LocaleFileColumns(&dialog));
    fitColumns(dialog);
    QString chosen;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = QDir::cleanPath(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
    if (QDir::currentPath() != workingDirectory)
        QDir::setCurrent(workingDirectory);
    return chosen;
}
