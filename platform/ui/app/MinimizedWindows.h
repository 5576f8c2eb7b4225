#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tp {

// The windows of the program minimised together, as one application: when
// the user restores any of them, the others come back with it, each in the
// state it had, and an open modal window stays in front.
class TMinimizedWindows : public QObject {
    Q_OBJECT
public:
    // Minimises every shown plain window and dialog of the program; they are
    // followed until one of them is restored.
    static void MinimizeAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TMinimizedWindows(const QList<QWidget *> &windows);
    void RestoreWith(QWidget *restored);

    QList<QPointer<QWidget>> FWindows;
};

} // namespace tp
