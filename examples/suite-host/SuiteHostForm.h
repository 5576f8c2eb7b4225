#pragma once

#include "tallyport/framework/startscreen/StartForm.h"

namespace tp {

class TControlGallery;
class TLabel;
class TMenuItem;

// The suite host's main window: the start screen with the host's menu tree,
// the favourites panel and the maker's web and mail links in the header.
// Items named by a window code open that framework window by name; the rest
// (the export options as their callers open them, the gallery of the
// library's controls, the date picker, the message and wait dialogs, the
// translation editor, the SQL trace, the exit) run their own click. It only
// wires them up.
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
    // The maker's web address and e-mail address, as links.
    TLabel *MainLabel1;
    TLabel *MainLabel8;

    // The user logs in through the host's login dialog; the favourites panel is used.
    bool CanStart() override;
    // The export options dialog, modal as its callers show it; an OK tells
    // what the export would be written to.
    void ExportOptionsClick();

    // The gallery, opened on first need and kept while the main window lives.
    TControlGallery *Gallery();

protected:
    void FormCreate() override;

private:
    TMenuItem *AddItem(TMenuItem *parent, const char *name, const QString &caption,
                       std::function<void(QObject *)> onClick = {});

    TControlGallery *FGallery = nullptr;
};

} // namespace tp
