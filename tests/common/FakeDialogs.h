#pragma once

#include "main/Application.h"
#include "main/Dialogs.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <memory>
#include <utility>

namespace KavolineTest {

// Stands in for the application's dialogs: it gives the answers a test set
// and notes what was asked, so that no test waits for a person.
class FakeDialogs : public Kavoline::Dialogs
{
public:
    // The names the file dialogs answer with, used up in order; none left answers as a cancel.
    QStringList openNames;
    QStringList saveNames;
    // The answers to "save your changes?", used up in order; none left answers saveAnswer.
    QList<QMessageBox::StandardButton> saveAnswers;
    QMessageBox::StandardButton saveAnswer = QMessageBox::Cancel;
    // Whether "save your changes?" takes the keyboard as a real box does:
    // a window of its own is active while it asks, and goes once events run
    // again, after the answer has been acted on.
    bool questionTakesTheKeys = false;
    // Whether "save your changes?" takes the mouse as a real box does: a
    // left button still held over a view is let go over the box.
    bool questionTakesTheMouse = false;

    // What was asked, in order: "open <dir>", "save <dir>", "about <title>", "ask <text>".
    QStringList asked;
    // The messages shown, with the shape of the cursor over the application
    // while each was up (-1: the cursor of whatever is under the mouse).
    QStringList messages;
    QList<int> messageCursors;
    QString aboutText;

    QString askOpenFileName(QWidget*, const QString&, const QString& directory, const QString& filter) override
    {
        asked.append(QStringLiteral("open ") + directory);
        lastFilter = filter;
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }

    QString askSaveFileName(QWidget*, const QString&, const QString& directory, const QString& filter,
                            const QString& defaultSuffix) override
    {
        asked.append(QStringLiteral("save ") + directory);
        lastFilter = filter;
        lastDefaultSuffix = defaultSuffix;
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }

    void showAbout(QWidget*, const QString& title, const QString& text) override
    {
        asked.append(QStringLiteral("about ") + title);
        aboutText = text;
    }

    QMessageBox::StandardButton askSaveQuestion(QWidget*, const QString&, const QString& text) override
    {
        asked.append(QStringLiteral("ask ") + text);
        if (questionTakesTheKeys || questionTakesTheMouse) {
            auto* box = new QPushButton(QStringLiteral("Discard"));
            box->show();
            box->activateWindow();
            if (QTest::qWaitForWindowActive(box) && questionTakesTheKeys)
                box->setFocus(Qt::ActiveWindowFocusReason);
            // As the test's own mouse has it: QTest keeps the buttons it pressed.
            if (questionTakesTheMouse && QTestPrivate::qtestMouseButtons.testFlag(Qt::LeftButton))
                QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
            box->deleteLater();
        }
        return saveAnswers.isEmpty() ? saveAnswer : saveAnswers.takeFirst();
    }

    void showMessageBox(QMessageBox& box) override
    {
        messages.append(box.text());
        const QCursor* cursor = QGuiApplication::overrideCursor();
        messageCursors.append(cursor ? int(cursor->shape()) : -1);
    }

    QString lastFilter;
    QString lastDefaultSuffix;

    // Forgets what was asked and drops the answers left.
    void clear()
    {
        openNames.clear();
        saveNames.clear();
        saveAnswers.clear();
        saveAnswer = QMessageBox::Cancel;
        questionTakesTheKeys = false;
        questionTakesTheMouse = false;
        asked.clear();
        messages.clear();
        messageCursors.clear();
        aboutText.clear();
        lastFilter.clear();
        lastDefaultSuffix.clear();
    }
};

// Puts fake dialogs in front of the application and gives them to the test.
inline FakeDialogs* installFakeDialogs(Kavoline::Application& application)
{
    auto dialogs = std::make_unique<FakeDialogs>();
    FakeDialogs* fake = dialogs.get();
    application.setDialogs(std::move(dialogs));
    return fake;
}

} // namespace KavolineTest
