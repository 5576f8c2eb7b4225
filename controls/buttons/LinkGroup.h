#pragma once

#include <QWidget>

namespace tp {

// Releases the other buttons of the same parent that share the button's
// non-zero link group; only buttons of exactly class C take part.
template <class C>
void ReleaseLinkGroup(C &button)
{
    if (button.LinkGroup() == 0 || !button.parentWidget())
        return;
    for (C *other : button.parentWidget()->template findChildren<C *>(Qt::FindDirectChildrenOnly))
        if (other != &button && other->metaObject() == &C::staticMetaObject && other->LinkGroup() == button.LinkGroup())
            other->SetDown(false);
}

} // namespace tp
