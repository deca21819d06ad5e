/*
 * Rewrites the size and date texts of a QFileSystemModel's rows as they are displayed, and leaves
 * other roles, columns and source models to the base class.
 */
#include "file_list_texts.h"

#include <QFileSystemModel>
#include <QLocale>

namespace vx40::config {

namespace {

// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

} // namespace

QVariant FileListTexts::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    // The file system model understands only its own indexes, so the proxy's index is mapped
    // before the date or size is asked for.
    const QModelIndex file = mapToSource(index);
    if (index.column() == kDateColumn)
        return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    if (index.column() == kSizeColumn && !files->isDir(file))
        return QLocale().formattedDataSize(files->size(file));
    return QIdentityProxyModel::data(index, role);
}

} // namespace vx40::config
