// "Download EEP" (template 103): a choice of module model from the
// catalogue, with its description.
#pragma once

#include <QString>

#include "dialog.h"

namespace vx40::config {

inline constexpr int kModuleChoice = 1001;
inline constexpr int kModuleDescription = 1009;
inline constexpr int kLoadButton = 1002;

class DownloadEepDialog : public Dialog {
public:
    DownloadEepDialog(Environment &environment, QWidget *parent);

protected:
    void on_init() override;
    void exchange(DataExchange &exchange) override;

private:
    void selection_changed();

    QString description_;
};

} // namespace vx40::config
