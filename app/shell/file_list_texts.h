// The file list of Qt's own open-file dialog in the program's language:
// Qt writes the sizes and dates of its rows in the system's locale, which
// need not be French; this proxy writes them in the default locale, which
// the program makes French.
#pragma once

#include <QIdentityProxyModel>

namespace vx40::config {

class FileListTexts final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override;
};

} // namespace vx40::config
