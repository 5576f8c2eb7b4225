/*
 * Gives a frame its own translator child and hands the frame to it for translation, reading
 * CheckDCTag from the nearest ancestor window whose class is TMVForm or derives from it.
 */
#include "tallyport/core/TranslateFrame.h"

namespace tp {

TTranslateFrame::TTranslateFrame(QWidget *parent) : TFrame(parent), Transl(new TQLTranslate(this))
{
    Transl->setObjectName(QStringLiteral("Transl"));
    resize(320, 240);
}

QWidget *TTranslateFrame::ParentMVForm() const
{
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget())
        if (InheritsClass(widget, QStringLiteral("TMVForm")))
            return widget;
    return nullptr;
}

bool TTranslateFrame::CheckDCTag() const
{
    const QWidget *form = ParentMVForm();
    // A window without a CheckDCTag property yields false, because the invalid QVariant converts
    // to false.
    return form ? form->property("CheckDCTag").toBool() : true;
}

void TTranslateFrame::LoadFrameTexts()
{
    Transl->TranslateWindow(this);
}

} // namespace tp
