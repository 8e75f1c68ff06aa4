/*
 * Hands a Witness and a list to freeBeside, then checks where the Witness was destroyed and that
 * the caller's list is intact.
 */
#include "core/FreeBeside.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <atomic>
#include <thread>

using namespace vesmor;

namespace {

// Tells on which thread it was freed.
struct Witness {
    // Held by shared pointer so that the test can read it after the Witness is gone.
    std::shared_ptr<std::atomic<std::thread::id>> freedOn = std::make_shared<std::atomic<std::thread::id>>();
    Witness() = default;
    Witness(Witness&& other) noexcept = default;
    ~Witness()
    {
        // A moved-from Witness has a null pointer and records nothing.
        if (freedOn)
            freedOn->store(std::this_thread::get_id());
    }
};

} // namespace

TEST(FreeBeside, WhatIsHandedOverIsFreedOnAnotherThreadAndNotBefore)
{
    Witness witness;
    const auto freedOn = witness.freedOn;
    QList<QString> shared {QStringLiteral("still read here")};
    freeBeside(std::move(witness), QList<QString>(shared));
    QThreadPool::globalInstance()->waitForDone();

    // A default id would mean that no destructor had stored one.
    EXPECT_NE(freedOn->load(), std::thread::id());
    EXPECT_NE(freedOn->load(), std::this_thread::get_id());
    // Implicitly shared data handed over stays whole for its other holders.
    EXPECT_EQ(shared.value(0), QStringLiteral("still read here"));
}
