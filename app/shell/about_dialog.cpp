#include "about_dialog.h"

#include "maker.h"
#include "strings.h"
#include "templates.h"

namespace vx40::config {

AboutDialog::AboutDialog(Environment &environment, QWidget *parent)
    : Dialog(dialog_template(kAboutTemplate), environment, parent)
{
    // "Site &Internet" carries the id of Escape, so Escape opens the site
    // too; the box closes through "&OK" only.
    map_command(2, [this] { open_link(kMakerWebSite, kUrlFailed); });
    map_command(3, [this] { open_link(kMakerSupportMail, kMailFailed); });
}

void AboutDialog::open_link(const char *target, const char *failure)
{
    if (!environment().services.shell_open(QString::fromUtf8(target)))
        message_box(failure, MessageIcon::Warning);
}

} // namespace vx40::config
