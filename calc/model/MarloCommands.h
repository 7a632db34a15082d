// Command identifiers of Marlo's menus, as the document and the frame route them.
#pragma once

namespace marlocmd {

constexpr int UnitSystem = 32771;
constexpr int InputWater = 32775;
constexpr int InputAllow = 32776;
constexpr int InputShape = 32777;
constexpr int Calculate = 32778;
constexpr int ReportOutput = 32779;
constexpr int InputStatus = 32780;
constexpr int InputOverload = 32781;
constexpr int InputCase = 32782;
constexpr int InputCalcCondition = 32783;
constexpr int InputSubgradeReaction = 32784;
constexpr int ResultView = 32785;

// The input dialogs in menu order, the order Prev and Next walk.
constexpr int InputChain[8] = {InputShape, InputStatus, InputOverload, InputWater,
                               InputSubgradeReaction, InputAllow, InputCalcCondition, InputCase};

}
