#pragma once

#include "tallyport/controls/lookup/DBLookupControlEx.h"
#include "tallyport/platform/ui/graphics/Canvas.h"

#include <QFlags>
#include <functional>

class QScrollBar;
class QTimer;

namespace tp {

enum class TDisplayStates { dsSelected = 1 };
Q_DECLARE_FLAGS(TDisplayState, TDisplayStates)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDisplayState)

// Called before each list cell is drawn, so that it can change the cell's
// canvas colours and font; the list's fields read the row being drawn.
using TCustomFormat = std::function<void(QObject *sender, TCanvas &canvas, TDisplayState state)>;

// A control's own border (a form has its own border styles).
enum class TControlBorderStyle { bsNone, bsSingle };

// The scroll-bar requests of the list.
enum class TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTop, scBottom, scEndScroll };

// The lookup list: RowCount rows of the list dataset, one record per row with
// every list field side by side, the chosen record highlighted. The rows are
// a window of the list link that follows the list's cursor; a five-step
// scroll bar tells whether the list is at its beginning, its end or between.
class TDBLookupListBoxEx : public TDBLookupControlEx {
    Q_OBJECT
public:
    explicit TDBLookupListBoxEx(QWidget *parent = nullptr);
    ~TDBLookupListBoxEx() override;

    // 1 to 100 rows; the height follows.
    int RowCount() const { return FRowCount; }
    void SetRowCount(int value);
    // Keeps the position and width; the height holds whole rows.
    void SetBounds(int left, int top, int width, int height);
    TControlBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TControlBorderStyle value);
    // The display text of the chosen record.
    QString SelectedItem() const { return FSelectedItem; }
    TCustomFormat CustomFormat() const { return FCustomFormat; }
    void SetCustomFormat(TCustomFormat value) { FCustomFormat = std::move(value); }

    int RecordIndex() const { return FRecordIndex; }
    int RecordCount() const { return FRecordCount; }
    bool KeySelected() const { return FKeySelected; }
    bool Tracking() const { return FTracking; }
    bool TimerActive() const { return FTimerActive; }
    // The auto-scroll timer's interval in milliseconds.
    int ScrollInterval() const;
    QScrollBar *ScrollBar() const { return FScrollBar; }
    // A scroll-bar request; `position` counts for scPosition only.
    void Scroll(TScrollCode code, int position = 0);

    // The row that shows the chosen key; -1 when none does.
    int FindKeyRow();

    std::function<void(QObject *)> OnDblClick;
    // The left button was released; the point is in client coordinates.
    std::function<void(QObject *, const QPoint &)> OnMouseUp;
    // Ends a drag in the list (the mouse capture is taken away).
    void CancelMode() { EndTracking(); }
    // Starts a drag at a client point, as a press there would.
    void BeginTracking(const QPoint &point);

    int GetFrameHeight() const override;

protected:
    friend class TCustomDBLookupComboBoxEx;

    void KeyChanged() override;
    void ListChanged() override;
    void BindListFields() override;
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar &key) override;
    QRect ClientRect() const override;
    void Paint(QPainter &painter) override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool FilterEvent(QObject *watched, QEvent *event) override;

    void SelectCurrentRow();
    void SelectRowAt(int x, int y);
    void TrackScroll();
    void StopScrollTimer();
    void EndTracking();
    void SyncScrollBar();

    bool FPopup = false;

private:
    void PlaceScrollBar();

    int FRecordIndex = 0;
    int FRecordCount = 0;
    int FRowCount = 0;
    TControlBorderStyle FBorderStyle = TControlBorderStyle::bsSingle;
    bool FKeySelected = false;
    bool FTracking = false;
    bool FTimerActive = false;
    bool FLockPosition = false;
    int FMousePos = 0;
    QString FSelectedItem;
    TCustomFormat FCustomFormat;
    QScrollBar *FScrollBar;
    QTimer *FTimer;
};

} // namespace tp
