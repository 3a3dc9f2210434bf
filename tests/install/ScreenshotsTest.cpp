// The README's screenshot program (packaging/screenshots/): under the
// offscreen platform it saves the main window, the parameters dialog and the
// result box, and ends by itself. It probes 127.0.0.1, so it runs here in a
// network namespace of its own with only its loopback, as screenshots.sh runs it.
#include "InstallSupport.h"

#include "PngFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Screenshots, ProgramSavesTheThreePicturesAndEnds) {
    if (!install::HaveProgram("unshare") || !install::HaveProgram("ip"))
        GTEST_SKIP() << "unshare or ip is missing: no private network for the program";
    const auto trial = netns::RunProgram({"unshare", "--user", "--map-root-user", "--net", "true"});
    if (trial.exitCode != 0) GTEST_SKIP() << "cannot make a private network namespace here: " << trial.Both();

    netns::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    // In the namespace, from the temporary directory, where the pictures go.
    const netns::Argv argv{"unshare",
                           "--user",
                           "--map-root-user",
                           "--net",
                           "sh",
                           "-c",
                           "ip link set lo up && cd \"$1\" && exec \"$0\"",
                           TARVELO_SCREENSHOT_PROGRAM,
                           dir.Path()};
    const auto result = netns::RunProgram(argv, {"QT_QPA_PLATFORM=offscreen"}, std::chrono::seconds(60));
    ASSERT_EQ(result.exitCode, 0) << install::Explain(argv, result);

    for (const char* file : {"main-window.png", "params-dialog.png", "result-box.png"}) {
        std::string error;
        const auto image = packaging::ReadPng(dir.File(file), error);
        ASSERT_TRUE(image) << error;
        EXPECT_GT(image->width, 0) << file;
        EXPECT_GT(image->height, 0) << file;
        // Something was drawn: not every pixel is the first one's colour.
        bool varied = false;
        for (std::size_t i = 4; i + 4 <= image->pixels.size() && !varied; i += 4)
            varied = std::memcmp(&image->pixels[i], image->pixels.data(), 4) != 0;
        EXPECT_TRUE(varied) << file << " is one colour";
    }
    // The result box is Verify's, past any error box (none in the namespace).
    EXPECT_EQ(result.errors.find("passing over"), std::string::npos) << result.errors;
}

}  // namespace
