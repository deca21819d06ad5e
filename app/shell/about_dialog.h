// The About box "A propos de Config" (template 100): the maker's logo and
// contact block, and links to the web site and to the support's mailbox.
#pragma once

#include "dialog.h"

namespace vx40::config {

class AboutDialog : public Dialog {
public:
    AboutDialog(Environment &environment, QWidget *parent);

private:
    void open_link(const char *target, const char *failure);
};

} // namespace vx40::config
