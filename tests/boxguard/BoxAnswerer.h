// Answers the dialogs of one class that a test expects, and records them.
//
// The guard (BoxGuard) hands it each box of its class whose loop runs (exec) and that no earlier
// claim took; it records the box's texts and runs its answer on the box from inside the box's
// loop, once what was posted before has run, once for each box. Nothing of it outlives it: an
// answer not run yet when it ends is dropped, and the box then goes back to the guard, which judges
// it again. A box still open after its answer is offered to the answerers made later, and judged
// again by the guard once the answer has had its time.
#pragma once

#include "BoxGuard.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class BoxAnswerer
{
public:
    // className: a class the box inherits, as Qt names it ("Vyre_MessageBox", "DEVICE::UserInfoBox");
    // null for any dialog. count: how many boxes it takes; 0 for every one while it lives.
    BoxAnswerer(const char* className, std::function<void(QWidget*)> answer, int count = 0);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // The boxes answered so far, in order, each as BoxGuard::TextsOf gives it.
    const QStringList& Texts() const { return m_Texts; }
    int Answered() const { return m_Texts.size(); }

    // Answers the next box of the class once, by an answerer that ends with the running test (or
    // at EndTestAnswers, whichever comes first): the test support's whenModalShown and its kin.
    static void ForThisTest(const char* className, std::function<void(QWidget*)> answer);
    // Ends the answerers of ForThisTest now; done at the end of every test.
    static void EndTestAnswers();

private:
    bool Take(QWidget* box);

    QByteArray m_Class;
    std::function<void(QWidget*)> m_Answer;
    int m_nCount;
    int m_nTaken = 0;
    QList<QPointer<QWidget>> m_Taken;
    QStringList m_Texts;
    // The receiver of the posted answers: they go with it.
    QObject m_Answers;
    // Last, so that it ends first.
    BoxGuard::Expect m_Claim;
};
