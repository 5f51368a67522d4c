#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The modal boxes and dialogs the game asks the player through. The game gets
// one of these at start-up; tests give it a scripted one. Texts follow the
// game's convention of a lone CR (character 13) as the line break.
class Dialogs
{
public:
    enum class Buttons { Ok, OkCancel };
    enum class Answer { Ok = 1, Cancel = 2 };

    virtual ~Dialogs() = default;

    // A modal message box without icon; returns when it is closed. With OK
    // and Cancel, closing it any other way than with OK counts as Cancel.
    virtual Answer messageBox(const QString &text, const QString &title, Buttons buttons) = 0;

    // The colour dialog, opened with `start` selected and the custom colours
    // shown. The chosen colour, or nothing when the player cancelled.
    virtual std::optional<QColor> chooseColor(const QColor &start) = 0;

    // A modal input box with a prompt, a title and the text it opens with.
    // The text in the box on OK; an empty text on Cancel.
    virtual QString inputBox(const QString &prompt, const QString &title,
                             const QString &defaultText) = 0;

    // The open-file dialog. `filter` lists description|pattern pairs joined by
    // "|" (a trailing "|" adds nothing), the first pair active. The chosen file
    // need not exist. Returns its full path, or an empty text on Cancel; the
    // process's working directory is the same afterwards.
    virtual QString openFile(const QString &title, const QString &filter) = 0;
};
