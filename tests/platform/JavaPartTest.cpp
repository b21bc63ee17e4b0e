/*
 * Checks the shared access to the current Java part: a desktop part is made on demand and kept,
 * one that is set takes its place, and null goes back to a desktop part.
 */
#include "platform/JavaPart.h"
#include "platform/desktop/DesktopJavaPart.h"

#include <gtest/gtest.h>

namespace {

TEST(JavaPart, CurrentIsADesktopPartUntilOneIsSet) {
    platform::setCurrentJavaPart(nullptr);
    const auto initial = platform::currentJavaPart();
    ASSERT_NE(dynamic_cast<platform::DesktopJavaPart*>(initial.get()), nullptr);
    EXPECT_EQ(platform::currentJavaPart(), initial);

    auto own = std::make_shared<platform::DesktopJavaPart>();
    own->setValue(platform::DesktopJavaPart::kScreenKindCode, 1);
    platform::setCurrentJavaPart(own);
    EXPECT_EQ(platform::currentJavaPart(), own);
    EXPECT_EQ(platform::currentJavaPart()->getValue(1), 1);

    // The new part starts with its own table, so the screen kind set to 1 above reads 0 again.
    platform::setCurrentJavaPart(nullptr);
    const auto restored = platform::currentJavaPart();
    ASSERT_NE(dynamic_cast<platform::DesktopJavaPart*>(restored.get()), nullptr);
    EXPECT_NE(restored, own);
    EXPECT_EQ(restored->getValue(1), 0);
}

} // namespace
