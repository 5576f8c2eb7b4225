#pragma once

#include "platform/ui/Form.h"

class QMenuBar;

namespace tp {

class TControlGallery;
class TMenuItem;

// The suite host's main window: a menu that opens the framework's windows
// and the gallery of the library's controls. It only wires them up.
class TSuiteHostForm : public TForm {
    Q_OBJECT
public:
    explicit TSuiteHostForm(QWidget *parent = nullptr);

    QMenuBar *MenuBar;
    TMenuItem *DatumItem;
    TMenuItem *MessageItem;
    TMenuItem *WaitItem;
    TMenuItem *ExportOptionsItem;
    TMenuItem *LocalizationItem;
    TMenuItem *SqlTraceItem;
    TMenuItem *GalleryItem;
    TMenuItem *ExitItem;

    // The gallery, opened on first need and kept while the main window lives.
    TControlGallery *Gallery();

private:
    TControlGallery *FGallery = nullptr;
};

} // namespace tp
