/*
 * Asks the player through modal Qt dialogs over m_parent and reduces each outcome to an answer, a
 * colour or a text. Each call creates its ReleaseFreedMemory first, so that it is destroyed last,
 * after the dialog. The message and input boxes also run under FreshInputOnly; the colour dialog
 * does not.
 */
#include "platform/qtdialogs.h"

#include "platform/dialogtext.h"
#include "platform/freshinput.h"
#include "platform/releasememory.h"

#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>

QtDialogs::QtDialogs(QWidget *parent) : m_parent(parent) {}

Dialogs::Answer QtDialogs::messageBox(const QString &text, const QString &title, Buttons buttons)
{
    const ReleaseFreedMemory release;
    QMessageBox box(m_parent);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(title);
    box.setText(displayText(text));
    // Left to itself, Qt would guess the format and render text that looks like HTML as markup.
    box.setTextFormat(Qt::PlainText);
    if (buttons == Buttons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    // Declared after the box, so that it stops filtering before the box it refers to is destroyed.
    const FreshInputOnly fresh(box);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<QColor> QtDialogs::chooseColor(const QColor &start)
{
    const ReleaseFreedMemory release;
    // Qt's own colour dialog always shows its basic and custom colours.
    const QColor chosen = QColorDialog::getColor(start, m_parent, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    // Qt reports a cancelled dialog as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const ReleaseFreedMemory release;
    QInputDialog box(m_parent);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(displayText(prompt));
    box.setTextValue(defaultText);
    const FreshInputOnly fresh(box);
    // OK on an emptied field also gives an empty text, so callers cannot tell it from Cancel.
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}
