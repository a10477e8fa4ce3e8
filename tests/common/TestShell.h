#pragma once

#include "diagram/Shell.h"

namespace KavolineTest {

// Stands for the application around the drawing layer: it says which
// document is current and tells the scenes when another one becomes current,
// as a switch of tabs does. Installed while it lives; scenes made meanwhile
// follow it.
class TestShell : public Kavoline::Shell
{
public:
    TestShell() { install(this); }
    ~TestShell() override { install(nullptr); }

    Kavoline::Document* getCurrentDocument() const override { return m_current; }
    QSettings* getSettings() const override { return nullptr; }

    void switchTo(Kavoline::Document* document)
    {
        m_current = document;
        Q_EMIT documentActivated(document);
    }

private:
    Kavoline::Document* m_current = nullptr;
};

} // namespace KavolineTest
