/*
 * Fills a combo box with a prompt followed by the catalogue's models, and shows the description of
 * the chosen one. A selection change updates description_, which exchange() then carries to the
 * control.
 */
#include "download_eep_dialog.h"

#include "module_catalogue.h"
#include "strings.h"
#include "templates.h"

namespace vx40::config {

DownloadEepDialog::DownloadEepDialog(Environment &environment, QWidget *parent)
    : Dialog(dialog_template(kDownloadEepTemplate), environment, parent),
      description_(QString::fromUtf8(kNoModuleSelected))
{
    map_selection_change(kModuleChoice, [this] { selection_changed(); });
    map_command(kLoadButton, [] {});
}

void DownloadEepDialog::exchange(DataExchange &exchange)
{
    exchange.text(kModuleDescription, description_);
}

void DownloadEepDialog::on_init()
{
    Dialog::on_init();
    // The prompt takes index 0, which shifts the models to 1 and up; selection_changed relies on
    // this offset.
    combo_insert(kModuleChoice, 0, QString::fromUtf8(kChooseModule));
    for (const CatalogueEntry &row : module_catalogue())
        combo_add(kModuleChoice, QString::fromUtf8(row.model_name));
    combo_select(kModuleChoice, 0);
}

void DownloadEepDialog::selection_changed()
{
    const int entry = combo_selection(kModuleChoice);
    // Entry 1 reads catalogue row 0. The prompt, or an index outside the catalogue, brings back
    // the text for no module.
    if (entry >= 1 && entry <= kCatalogueSize)
        description_ = QString::fromUtf8(module_catalogue()[static_cast<std::size_t>(entry - 1)].description);
    else
        description_ = QString::fromUtf8(kNoModuleSelected);
    update_data(false);
}

} // namespace vx40::config
