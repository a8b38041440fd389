/*
 * Checks how callers reach automation objects: creation by class name, arguments passed by value
 * or by reference, failures raised as exceptions, and the moment a reference lets its object go. A
 * small object defined here records its releases and its destruction in counters that the test
 * function owns, so they can still be read once the object is gone. The application's servers are
 * registered once, before the first test, and the tests on Word.Basic depend on that.
 */
#include "app/automation_servers.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/create_object.h"
#include "platform/automation/dispatch.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"

#include <QTest>

using platform::automation::Argument;
using platform::automation::AutomationError;
using platform::automation::AutomationErrorKind;
using platform::automation::automationFailure;
using platform::automation::AutomationObject;
using platform::automation::CreateObject;
using platform::automation::Dispatch;

// Lets the enumeration be a column type in the data tables, whose values are fetched by type.
Q_DECLARE_METATYPE(AutomationErrorKind)

namespace {

// Counts kept outside the object, because they are read after its destruction. It has to outlive
// each Exclaimer that refers to it.
struct Lifetime
{
    int releases = 0;
    int destroyed = 0;
};

// Appends "!" to its argument through the argument itself and answers the new value; can be told
// to fail when it is released.
class Exclaimer : public Dispatch
{
public:
    Exclaimer(Lifetime &lifetime, bool failOnRelease)
        : m_lifetime(lifetime)
        , m_failOnRelease(failOnRelease)
    {}
    ~Exclaimer() override { ++m_lifetime.destroyed; }

    base::Result<QVariant> invoke(const QString &member, std::span<Argument> arguments) override
    {
        if (member.compare("Exclaim", Qt::CaseInsensitive) != 0)
            return automationFailure(AutomationErrorKind::MemberNotFound, member);
        // Writes into the argument first and answers from it. By reference, the write reaches the
        // caller's variable; by value, the caller's variable keeps its text. The first argument
        // has to be there, as the count is not looked at.
        arguments[0].setValue(arguments[0].value().toString() + "!");
        return arguments[0].value();
    }

    base::Result<void> release() override
    {
        // Counted before the possible failure, so a refused release shows up in the counter too.
        ++m_lifetime.releases;
        if (m_failOnRelease)
            return automationFailure(AutomationErrorKind::CallFailed, "refused to let go");
        return {};
    }

private:
    Lifetime &m_lifetime;
    bool m_failOnRelease = false;
};

// Runs the call and gives the kind of the error it raises. If none is raised, the test is marked
// as failed first, so the CallFailed returned then cannot pass for the real thing in a row that
// expects that kind.
AutomationErrorKind errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AutomationError &error) {
        return error.kind();
    }
    QTest::qFail("no automation error was raised", __FILE__, __LINE__);
    return AutomationErrorKind::CallFailed;
}

} // namespace

class AutomationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void createObjectFindsRegisteredClassesOnly_data();
    void createObjectFindsRegisteredClassesOnly();
    void argumentsPassByValueOrByReference();
    void wordBasicRaisesForBadCalls_data();
    void wordBasicRaisesForBadCalls();
    void releaseDropsTheReferenceEvenWhenTheObjectFails();
    void aReferenceReleasesItsObjectWhenItEnds();
};

void AutomationTest::initTestCase()
{
    testsupport::isolateTestEnvironment();
    testsupport::isolateEnchant();
    app::registerAutomationServers();
}

void AutomationTest::createObjectFindsRegisteredClassesOnly_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("created");
    QTest::newRow("Word.Basic") << "Word.Basic" << true;
    QTest::newRow("WORD.BASIC, case does not matter") << "WORD.BASIC" << true;
    QTest::newRow("Word.Application, not registered") << "Word.Application" << false;
    QTest::newRow("empty identifier") << "" << false;
}

void AutomationTest::createObjectFindsRegisteredClassesOnly()
{
    QFETCH(QString, identifier);
    QFETCH(bool, created);
    if (created) {
        // The object is a temporary, so it is released again at the end of this line.
        QVERIFY(!CreateObject(identifier).isNothing());
        return;
    }
    QCOMPARE(errorOf([&] { CreateObject(identifier); }), AutomationErrorKind::ObjectNotCreated);
}

void AutomationTest::argumentsPassByValueOrByReference()
{
    Lifetime lifetime;
    // Declared after the counters, which its factory captures by reference, and before the object
    // made from it, so each is destroyed before what it depends on.
    const testsupport::ScopedClassRegistration exclaimer(
        "Test.Exclaimer", [&lifetime] { return std::make_unique<Exclaimer>(lifetime, false); });
    const AutomationObject object = CreateObject("Test.Exclaimer");

    QVariant byReference = QString("hello");
    QCOMPARE(object.call("Exclaim", {Argument::byReference(byReference)}).toString(), "hello!");
    QCOMPARE(byReference.toString(), "hello!");

    // The lower-case name also shows that the case of a member name does not matter to this
    // object.
    const QVariant byValue = QString("hello");
    QCOMPARE(object.call("exclaim", {Argument::byValue(byValue)}).toString(), "hello!");
    QCOMPARE(byValue.toString(), "hello");
}

void AutomationTest::wordBasicRaisesForBadCalls_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<AutomationErrorKind>("kind");
    QTest::newRow("FileSaveAs, no such member")
        << "FileSaveAs" << QVariantList{} << AutomationErrorKind::MemberNotFound;
    QTest::newRow("Insert before FileNew")
        << "Insert" << QVariantList{QString("text")} << AutomationErrorKind::CallFailed;
    QTest::newRow("Selection before FileNew")
        << "Selection" << QVariantList{} << AutomationErrorKind::CallFailed;
    // The member exists but takes no argument, so the call fails on the count before a window is
    // shown.
    QTest::newRow("AppShow with an argument")
        << "AppShow" << QVariantList{1} << AutomationErrorKind::CallFailed;
}

void AutomationTest::wordBasicRaisesForBadCalls()
{
    QFETCH(QString, member);
    QFETCH(QVariantList, arguments);
    QFETCH(AutomationErrorKind, kind);
    // Created again for each row and never sent FileNew, so no document is open. The two "before
    // FileNew" rows rest on this.
    const AutomationObject word = CreateObject("Word.Basic");
    std::vector<Argument> passed;
    for (const QVariant &argument : arguments)
        passed.push_back(Argument::byValue(argument));
    QCOMPARE(errorOf([&] { word.call(member, passed); }), kind);
}

void AutomationTest::releaseDropsTheReferenceEvenWhenTheObjectFails()
{
    for (const bool failOnRelease : {false, true}) {
        Lifetime lifetime;
        AutomationObject object(std::make_unique<Exclaimer>(lifetime, failOnRelease));
        if (failOnRelease)
            QCOMPARE(errorOf([&] { object.release(); }), AutomationErrorKind::CallFailed);
        else
            object.release();
        // Whether or not the release failed, the reference is empty afterwards and the object
        // destroyed, here and not at the end of the scope. A later call then finds no object to
        // reach.
        QVERIFY(object.isNothing());
        QCOMPARE(lifetime.releases, 1);
        QCOMPARE(lifetime.destroyed, 1);
        QCOMPARE(errorOf([&] { object.call("Exclaim", {Argument::byValue(1)}); }),
                 AutomationErrorKind::ObjectNotSet);
    }
}

void AutomationTest::aReferenceReleasesItsObjectWhenItEnds()
{
    Lifetime first;
    Lifetime second;
    {
        // This object refuses its release, yet the assignment on the next line has to go through:
        // an exception there would leave the test uncaught.
        AutomationObject object(std::make_unique<Exclaimer>(first, true));
        object = AutomationObject(std::make_unique<Exclaimer>(second, false));
        QCOMPARE(first.releases, 1);
        QCOMPARE(first.destroyed, 1);
        // Assigning gives up only the object that was replaced; the new one is released when the
        // block ends.
        QCOMPARE(second.releases, 0);
    }
    QCOMPARE(second.releases, 1);
    QCOMPARE(second.destroyed, 1);
}

QTEST_MAIN(AutomationTest)
#include "automation_test.moc"
