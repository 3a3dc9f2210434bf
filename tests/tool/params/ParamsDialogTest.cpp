// The "BootP Parameters" dialog driven as its user drives it, in the headless
// window system: Go checks the IP address, hardware address, default gateway
// and subnet mask in that order, shows one message per press at the first
// refusal and leaves the dialog open; all four accepted set the flag and end
// the dialog. Cancel, Escape and the close box end it with the flag cleared.
#include "AddressBytes.h"
#include "ExpectedTexts.h"
#include "TypedFields.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <framework/Testing.h>

#include <tarvelo/Settings.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using fw::testing::DialogInput;
using fw::testing::MessageBoxCall;
using test::kAllOnes;
using test::NetworkOrder;

constexpr const char* kAppName = "tarvelo-under-test";

// The texts typed into the fields; kGood, the example unit, are all accepted.
using typed::Fields;
using typed::Type;
const Fields kGood = typed::Example();
const std::string kGoodHardware = kGood.hardware;

// A well-formed address text as the record holds it.
std::uint32_t Held(const std::string& dotted) {
    const golden::Address b = golden::AddressBytes(dotted);
    return NetworkOrder(b[0], b[1], b[2], b[3]);
}

// The three ways to close the dialog without Go.
struct Cancel {
    const char* name;
    std::function<void(DialogInput&)> act;
};
const Cancel kCancels[] = {
    {"Cancel", [](DialogInput& i) { i.Click(IDCANCEL); }},
    {"Escape", [](DialogInput& i) { i.PressEscape(); }},
    {"close box", [](DialogInput& i) { i.CloseBox(); }},
};

class ParamsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fw::testing::Reset();
        fw::testing::SetApplicationName(kAppName);
        fw::testing::SetMessageBoxHandler([this](const MessageBoxCall& call) {
            boxes.push_back(call);
            flagWhileBoxOpen.push_back(dialog.m_bAccepted);
            return IDOK;
        });
    }
    void TearDown() override { fw::testing::Reset(); }

    // One run of DoModal with the given driver; returns DoModal's result.
    int Run(std::function<void(DialogInput&)> driver) {
        ++openings;
        fw::testing::SetDialogDriver(std::move(driver));
        return dialog.DoModal();
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const MessageBoxCall& box : boxes) texts.push_back(box.text.Str());
        return texts;
    }

    CUnitParamsDialog dialog;
    std::vector<MessageBoxCall> boxes;
    std::vector<int> flagWhileBoxOpen;
    int openings = 0;
};

TEST_F(ParamsDialog, RunsTheParametersTemplate) {
    Run([](DialogInput& input) {
        EXPECT_EQ(input.TemplateId(), UINT(IDD_UNIT_PARAMS));
        EXPECT_EQ(input.Caption(), "BootP Parameters");
        EXPECT_EQ(input.FocusedControl(), IDC_IP_ADDRESS);
        for (const typed::Field& f : typed::kFields) EXPECT_EQ(input.Text(f.id), "") << f.name;
    });
}

TEST_F(ParamsDialog, AllFourAcceptedSetTheFlagAndEndTheDialog) {
    const Fields f = kGood;
    const int result = Run([&](DialogInput& input) {
        Type(input, f);
        input.Click(IDOK);
        EXPECT_FALSE(input.IsOpen());
        EXPECT_EQ(input.Result(), IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog.m_bAccepted, 1);
    EXPECT_EQ(dialog.m_strIpAddress, f.ip.c_str());
    EXPECT_EQ(dialog.m_strSubnetMask, f.mask.c_str());
    EXPECT_EQ(dialog.m_strGateway, f.gateway.c_str());
    EXPECT_EQ(dialog.m_strHardwareAddress, f.hardware.c_str());
    EXPECT_EQ(dialog.m_ipAddress, Held(f.ip));
    EXPECT_EQ(dialog.m_subnetMask, Held(f.mask));
    EXPECT_EQ(dialog.m_gateway, Held(f.gateway));
    const auto expected = test::HardwareBytesOf(f.hardware);
    EXPECT_EQ(expected[0], settings::kUnitMakerPrefixes[0][0]);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dialog.m_hardwareAddress));
}

TEST_F(ParamsDialog, EnterInAnyFieldActsAsGo) {
    for (const typed::Field& f : typed::kFields) {
        const int field = f.id;
        SCOPED_TRACE(f.name);
        dialog.m_bAccepted = 0;
        const int result = Run([&](DialogInput& input) {
            Type(input, kGood);
            input.Focus(field);
            input.PressEnter();
            EXPECT_FALSE(input.IsOpen());
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.m_bAccepted, 1);
    }
    EXPECT_TRUE(boxes.empty());
}

// Each refusal: its one message, the dialog open, the earlier fields read and
// parsed again, the failing field's text stored, the later ones untouched.
struct Refusal {
    const char* what;
    Fields fields;
    const char* message;
    int failing;  // 0 IP, 1 hardware, 2 gateway, 3 mask: the order of the checks
};

Fields With(std::string Fields::*field, std::string text) { return kGood.With(field, std::move(text)); }

const Refusal kRefusals[] = {
    {"IP address", With(&Fields::ip, "192.168.7.256"), expected::kInvalidIpAddress, 0},
    {"empty IP address", With(&Fields::ip, ""), expected::kInvalidIpAddress, 0},
    {"hardware address", With(&Fields::hardware, "00-11-22-33-44-55"), expected::kInvalidHardwareAddress, 1},
    {"empty hardware address", With(&Fields::hardware, ""), expected::kInvalidHardwareAddress, 1},
    {"default gateway", With(&Fields::gateway, "192.168.7.1 x"), expected::kInvalidDefaultGateway, 2},
    {"all-ones gateway", With(&Fields::gateway, "255.255.255.255"), expected::kInvalidDefaultGateway, 2},
    {"subnet mask", With(&Fields::mask, "mask"), expected::kInvalidSubnetMask, 3},
    {"empty subnet mask", With(&Fields::mask, ""), expected::kInvalidSubnetMask, 3},
};

class ParamsDialogRefusal : public ParamsDialog, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ParamsDialogRefusal, OneMessageEarlierFieldsReadLaterUntouched) {
    const Refusal& r = GetParam();
    // What an earlier press left in the record.
    dialog.m_bAccepted = 1;
    dialog.m_strIpAddress = "old ip";
    dialog.m_strHardwareAddress = "old hardware";
    dialog.m_strGateway = "old gateway";
    dialog.m_strSubnetMask = "old mask";
    const std::uint32_t oldIp = NetworkOrder(1, 1, 1, 1);
    const std::uint32_t oldGateway = NetworkOrder(3, 3, 3, 3);
    const std::uint32_t oldMask = NetworkOrder(4, 4, 4, 4);
    const unsigned char oldHardware[6] = {9, 8, 7, 6, 5, 4};
    dialog.m_ipAddress = oldIp;
    dialog.m_gateway = oldGateway;
    dialog.m_subnetMask = oldMask;
    std::copy(std::begin(oldHardware), std::end(oldHardware), dialog.m_hardwareAddress);

    HWND dialogWindow = nullptr;
    Run([&](DialogInput& input) {
        dialogWindow = input.Window();
        Type(input, r.fields);
        input.Click(IDOK);
        EXPECT_TRUE(input.IsOpen());
        EXPECT_EQ(dialog.m_bAccepted, 0);
        // The fields keep what was typed.
        EXPECT_EQ(input.Text(IDC_IP_ADDRESS), r.fields.ip.c_str());
        EXPECT_EQ(input.Text(IDC_HARDWARE_ADDRESS), r.fields.hardware.c_str());
        input.Click(IDCANCEL);
    });

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, r.message);
    EXPECT_EQ(boxes[0].caption, kAppName);
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[0].owner, dialogWindow);
    EXPECT_NE(dialogWindow, nullptr);
    EXPECT_EQ(flagWhileBoxOpen, std::vector<int>{0});
    EXPECT_EQ(dialog.m_bAccepted, 0);

    // Read in the order of the checks, up to and including the failing one.
    const bool ipRead = r.failing >= 0;
    const bool hardwareRead = r.failing >= 1;
    const bool gatewayRead = r.failing >= 2;
    const bool maskRead = r.failing >= 3;

    EXPECT_EQ(dialog.m_strIpAddress, ipRead ? r.fields.ip.c_str() : "old ip");
    EXPECT_EQ(dialog.m_strHardwareAddress, hardwareRead ? r.fields.hardware.c_str() : "old hardware");
    EXPECT_EQ(dialog.m_strGateway, gatewayRead ? r.fields.gateway.c_str() : "old gateway");
    EXPECT_EQ(dialog.m_strSubnetMask, maskRead ? r.fields.mask.c_str() : "old mask");

    EXPECT_EQ(dialog.m_ipAddress, r.failing == 0 ? kAllOnes : Held(kGood.ip));
    if (r.failing > 1) {
        EXPECT_EQ(dialog.m_hardwareAddress[5], test::HardwareBytesOf(kGood.hardware)[5]);
    } else if (r.failing < 1) {
        EXPECT_TRUE(std::equal(std::begin(oldHardware), std::end(oldHardware), dialog.m_hardwareAddress));
    }
    EXPECT_EQ(dialog.m_gateway, r.failing == 2 ? kAllOnes : gatewayRead ? Held(kGood.gateway) : oldGateway);
    EXPECT_EQ(dialog.m_subnetMask, r.failing == 3 ? kAllOnes : oldMask);
}

INSTANTIATE_TEST_SUITE_P(Fields, ParamsDialogRefusal, ::testing::ValuesIn(kRefusals), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// One message per press, in the order of the checks, as each field is mended
// in turn; the flag is cleared at every press and set by the last alone.
TEST_F(ParamsDialog, OneMessagePerPressInCheckOrder) {
    std::vector<int> flagAfterPress;
    const int result = Run([&](DialogInput& input) {
        Type(input, kGood.With(&Fields::ip, "300.1.1.1")
                        .With(&Fields::mask, "")
                        .With(&Fields::gateway, "gw")
                        .With(&Fields::hardware, "02-54-56-00-00-01"));
        auto press = [&] {
            dialog.m_bAccepted = 1;  // would linger if a press did not clear it
            input.Click(IDOK);
            flagAfterPress.push_back(dialog.m_bAccepted);
        };
        press();
        input.SetText(IDC_IP_ADDRESS, "10.0.0.5");
        press();
        input.SetText(IDC_HARDWARE_ADDRESS, CString(kGoodHardware));
        press();
        input.SetText(IDC_DEFAULT_GATEWAY, "10.0.0.1");
        press();
        EXPECT_TRUE(input.IsOpen());
        input.SetText(IDC_SUBNET_MASK, "255.0.0.0");
        press();
        EXPECT_FALSE(input.IsOpen());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Texts(), (std::vector<std::string>{expected::kInvalidIpAddress, expected::kInvalidHardwareAddress,
                                                 expected::kInvalidDefaultGateway, expected::kInvalidSubnetMask}));
    EXPECT_EQ(flagWhileBoxOpen, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(flagAfterPress, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(dialog.m_subnetMask, NetworkOrder(255, 0, 0, 0));
}

// With an invalid IP address and an invalid hardware address, only the first
// is named; pressing again without a change names it again.
TEST_F(ParamsDialog, OnlyTheFirstRefusalIsShown) {
    Run([&](DialogInput& input) {
        Type(input, kGood.With(&Fields::ip, "x")
                        .With(&Fields::mask, "y")
                        .With(&Fields::gateway, "z")
                        .With(&Fields::hardware, "w"));
        input.Click(IDOK);
        input.PressEnter();
    });
    EXPECT_EQ(Texts(), (std::vector<std::string>{expected::kInvalidIpAddress, expected::kInvalidIpAddress}));
}

TEST_F(ParamsDialog, AllFieldsEmptyNamesTheIpAddress) {
    Run([&](DialogInput& input) { input.Click(IDOK); });
    EXPECT_EQ(Texts(), std::vector<std::string>{expected::kInvalidIpAddress});
    EXPECT_EQ(dialog.m_ipAddress, kAllOnes);
}

// Cancel, Escape and the close box after a refused press end the dialog with
// IDCANCEL and the flag at 0.
TEST_F(ParamsDialog, CancelAfterARefusedPress) {
    for (const Cancel& cancel : kCancels) {
        SCOPED_TRACE(cancel.name);
        const int result = Run([&](DialogInput& input) {
            Type(input, With(&Fields::gateway, "bad"));
            input.Click(IDOK);
            ASSERT_TRUE(input.IsOpen());
            cancel.act(input);
            EXPECT_FALSE(input.IsOpen());
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dialog.m_bAccepted, 0);
    }
}

// After an accepted run, a reopened dialog shows four empty fields, and
// closing it without Go clears the flag: Configure then sends nothing.
TEST_F(ParamsDialog, CancelOnReopeningAfterAnAcceptedRun) {
    for (const Cancel& cancel : kCancels) {
        SCOPED_TRACE(cancel.name);
        ASSERT_EQ(Run([](DialogInput& input) {
                      Type(input, kGood);
                      input.Click(IDOK);
                  }),
                  IDOK);
        ASSERT_EQ(dialog.m_bAccepted, 1);

        const int result = Run([&](DialogInput& input) {
            for (const typed::Field& f : typed::kFields) EXPECT_EQ(input.Text(f.id), "") << f.name;
            EXPECT_EQ(input.FocusedControl(), IDC_IP_ADDRESS);
            cancel.act(input);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dialog.m_bAccepted, 0);
        // Cancel reads nothing: the texts of the accepted run stay.
        EXPECT_EQ(dialog.m_strIpAddress, kGood.ip.c_str());
    }
    EXPECT_TRUE(boxes.empty());
}

// A reopened dialog needs all four fields again.
TEST_F(ParamsDialog, ReopenedDialogNeedsAllFourAgain) {
    Run([](DialogInput& input) {
        Type(input, kGood);
        input.Click(IDOK);
    });
    ASSERT_EQ(dialog.m_bAccepted, 1);
    Run([](DialogInput& input) {
        input.SetText(IDC_IP_ADDRESS, "10.9.8.7");
        input.Click(IDOK);
        EXPECT_TRUE(input.IsOpen());
    });
    EXPECT_EQ(Texts(), std::vector<std::string>{expected::kInvalidHardwareAddress});
    EXPECT_EQ(dialog.m_bAccepted, 0);
}

// A dialog left open by its user is cancelled by the framework's driver
// guard; the flag is cleared just the same.
TEST_F(ParamsDialog, UnfinishedDialogCountsAsCancelled) {
    dialog.m_bAccepted = 1;
    EXPECT_EQ(Run([](DialogInput&) {}), IDCANCEL);
    EXPECT_EQ(dialog.m_bAccepted, 0);
}

// A text of 300 characters is read as its first 255 and judged so: both ways.
TEST_F(ParamsDialog, LongTextIsJudgedAsItsFirst255Characters) {
    // Valid when cut ("1.2.3." and octal zeros), invalid whole.
    const std::string validCut = "1.2.3." + std::string(249, '0') + std::string(45, 'x');
    // Invalid when cut (ends in a dot), valid whole.
    const std::string invalidCut = std::string(254, '0') + "." + "1.2.3" + std::string(40, '0');
    ASSERT_EQ(validCut.size(), 300u);
    ASSERT_EQ(invalidCut.size(), 300u);

    Run([&](DialogInput& input) {
        Type(input, With(&Fields::ip, validCut));
        input.Click(IDOK);
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog.m_bAccepted, 1);
    EXPECT_EQ(dialog.m_strIpAddress.GetLength(), 255);
    EXPECT_EQ(dialog.m_strIpAddress.Str(), validCut.substr(0, 255));
    EXPECT_EQ(dialog.m_ipAddress, NetworkOrder(1, 2, 3, 0));

    Run([&](DialogInput& input) {
        Type(input, With(&Fields::ip, invalidCut));
        input.Click(IDOK);
        EXPECT_TRUE(input.IsOpen());
    });
    EXPECT_EQ(Texts(), std::vector<std::string>{expected::kInvalidIpAddress});
    EXPECT_EQ(dialog.m_strIpAddress.Str(), invalidCut.substr(0, 255));
    EXPECT_EQ(dialog.m_bAccepted, 0);
}

// Every field is cut the same way: a hardware address of 255 characters or
// more is refused for its length.
TEST_F(ParamsDialog, LongTextInEachField) {
    Run([&](DialogInput& input) {
        Type(input, kGood.With(&Fields::ip, std::string(300, '1'))
                        .With(&Fields::mask, std::string(300, '2'))
                        .With(&Fields::gateway, std::string(300, '3'))
                        .With(&Fields::hardware, kGoodHardware + std::string(283, ' ')));
        input.Click(IDOK);
        input.SetText(IDC_IP_ADDRESS, "10.0.0.1");
        input.Click(IDOK);
    });
    EXPECT_EQ(Texts(), (std::vector<std::string>{expected::kInvalidIpAddress, expected::kInvalidHardwareAddress}));
    EXPECT_EQ(dialog.m_strHardwareAddress.GetLength(), 255);
}

// Input to the dialog while its message box is open is dropped: Go cannot
// be pressed again from inside the box, and the dialog is not ended by it.
TEST_F(ParamsDialog, NothingReachesTheDialogWhileItsBoxIsOpen) {
    DialogInput* open = nullptr;
    int nestedBoxes = 0;
    fw::testing::SetMessageBoxHandler([&](const MessageBoxCall& call) {
        boxes.push_back(call);
        if (open && boxes.size() == 1) {
            EXPECT_FALSE(fw::testing::IsWindowEnabled(open->Window()));
            open->Click(IDOK);
            open->PressEnter();
            open->PressEscape();
            open->CloseBox();
            open->SetText(IDC_IP_ADDRESS, "10.0.0.1");
            nestedBoxes = int(boxes.size()) - 1;
            EXPECT_TRUE(open->IsOpen());
        }
        return IDOK;
    });
    Run([&](DialogInput& input) {
        open = &input;
        input.Click(IDOK);
        EXPECT_TRUE(input.IsOpen());
        EXPECT_TRUE(fw::testing::IsWindowEnabled(input.Window()));
        EXPECT_EQ(input.Text(IDC_IP_ADDRESS), "");
    });
    EXPECT_EQ(nestedBoxes, 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{expected::kInvalidIpAddress});
}

}  // namespace
