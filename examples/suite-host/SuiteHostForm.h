#pragma once

#include "framework/startscreen/StartForm.h"

namespace tp {

class TControlGallery;
class TMenuItem;

// The suite host's main window: the start screen with the host's menu tree.
// Items named by a window code open that framework window by name; the rest
// (the gallery of the library's controls, the date picker, the message and
// wait dialogs, the translation editor, the SQL trace, the exit) run their
// own click. It only wires them up.
class TSuiteHostForm : public TStartForm {
    Q_OBJECT
public:
    explicit TSuiteHostForm(QWidget *parent = nullptr);

    TMenuItem *WindowsItem;
    TMenuItem *AttachmentsItem;
    TMenuItem *ExportOptionsItem;
    TMenuItem *DatumItem;
    TMenuItem *MessageItem;
    TMenuItem *WaitItem;
    TMenuItem *LocalizationItem;
    TMenuItem *SqlTraceItem;
    TMenuItem *GalleryItem;
    TMenuItem *ExitItem;

    // The user logs in through the host's login dialog.
    bool CanStart() override;

    // The gallery, opened on first need and kept while the main window lives.
    TControlGallery *Gallery();

private:
    TMenuItem *AddItem(TMenuItem *parent, const char *name, const QString &caption,
                       std::function<void(QObject *)> onClick = {});

    TControlGallery *FGallery = nullptr;
};

} // namespace tp
