#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

// Answers a dialog that the code under test shows with exec(): once a modal
// dialog of type D is open, `act` runs on it and is expected to close it. A
// dialog that `act` leaves open is rejected, so a failing test cannot hang.
// One script answers one dialog; a script whose dialog never opens stops
// looking when it goes out of scope.
template <class D>
class ModalScript : public QObject
{
public:
    explicit ModalScript(std::function<void(D &)> act) : m_act(std::move(act)) { lookSoon(); }

    bool opened() const { return m_opened; }
    bool leftOpen() const { return m_leftOpen; }

private:
    void lookSoon() { QTimer::singleShot(0, this, [this] { look(); }); }

    void look()
    {
        // Another modal dialog may come first (the file-choice dialog before
        // the open-file dialog): wait until it is ours.
        QPointer<D> dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dialog) {
            lookSoon();
            return;
        }
        m_opened = true;
        m_act(*dialog);
        if (dialog && dialog->isVisible()) {
            m_leftOpen = true;
            dialog->reject();
        }
    }

    std::function<void(D &)> m_act;
    bool m_opened = false;
    bool m_leftOpen = false;
};
