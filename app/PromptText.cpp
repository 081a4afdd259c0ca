/*
 * Translates the engine's English command-line prompts into Japanese through a fixed table of
 * pairs. A prompt must match an English entry exactly, including case, spacing and the trailing ":
 * ". Any other text, such as a prompt with a different trailing blank, comes back unchanged.
 */
#include "app/PromptText.h"

#include <utility>

namespace orvik::app {

namespace {

// Every prompt of cad/CommandLine.cpp's commands (BOUNDARY, INSERT, MOVE, LEADER).
constexpr std::pair<std::string_view, std::string_view> kPrompts[] = {
    {"Pick internal point or [Advanced options]: ", "内側の点をクリック または [詳細オプション(A)]: "},
    {"Enter an option [Boundary set/Island detection/Object type]: ",
     "オプションを入力 [境界セット(B)/アイランド検出(I)/オブジェクトの種類(O)]: "},
    {"Specify candidate set for boundary [New/Everything] <Everything>: ",
     "境界セットの候補を指定 [新規(N)/すべて(E)] <すべて>: "},
    {"Do you want island detection? [Yes/No] <Yes>: ", "アイランドを検出しますか? [はい(Y)/いいえ(N)] <はい>: "},
    {"Enter type of boundary object [Region/Polyline] <Polyline>: ",
     "境界オブジェクトの種類を入力 [リージョン(R)/ポリライン(P)] <ポリライン>: "},
    {"Enter block name or [?]: ", "ブロック名を入力 または [?]: "},
    {"Specify insertion point or [Basepoint/Scale/X/Y/Z/Rotate]: ",
     "挿入点を指定 または [基点(B)/尺度(S)/X/Y/Z/回転(R)]: "},
    {"Specify scale factor for XYZ axes <1>: ", "XYZ 軸の尺度を指定 <1>: "},
    {"Specify rotation angle <0>: ", "回転角度を指定 <0>: "},
    {"Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>: ",
     "X 方向の尺度を入力、もう一方のコーナーを指定、または [コーナー(C)/XYZ] <1>: "},
    {"Enter Y scale factor <use X scale factor>: ", "Y 方向の尺度を入力 <X 方向の尺度を使用>: "},
    {"Select objects: ", "オブジェクトを選択: "},
    {"Specify first corner: ", "最初のコーナーを指定: "},
    {"Specify opposite corner: ", "もう一方のコーナーを指定: "},
    {"Specify base point or [Displacement] <Displacement>: ", "基点を指定 または [移動距離(D)] <移動距離>: "},
    {"Specify second point or <use first point as displacement>: ",
     "目的点を指定 または <1 点目を移動距離として使用>: "},
    {"Specify displacement <0.000, 0.000, 0.000>: ", "移動距離を指定 <0.000, 0.000, 0.000>: "},
    {"Specify leader start point: ", "引出線の始点を指定: "},
    {"Specify next point: ", "次の点を指定: "},
    {"Specify next point or [Annotation/Format/Undo] <Annotation>: ",
     "次の点を指定 または [注釈(A)/書式(F)/元に戻す(U)] <注釈>: "},
    {"Enter leader format option [Spline/STraight/Arrow/None] <Exit>: ",
     "引出線の書式オプションを入力 [スプライン(S)/直線(ST)/矢印(A)/なし(N)] <終了>: "},
    {"Enter first line of annotation text or <options>: ", "注釈文字の 1 行目を入力 または <オプション>: "},
    {"Enter an annotation option [Tolerance/Copy/Block/None/Mtext] <Mtext>: ",
     "注釈オプションを入力 [公差(T)/複写(C)/ブロック(B)/なし(N)/マルチテキスト(M)] <マルチテキスト>: "},
};

}  // namespace

// This is a linear scan, and the first entry whose English text equals the prompt supplies the
// translation.
std::string JapanesePrompt(std::string_view prompt) {
    for (const auto& [english, japanese] : kPrompts) {
        if (prompt == english) return std::string(japanese);
    }
    // Unmatched prompts pass through, so a command's own prompt that is already Japanese is shown
    // as it is.
    return std::string(prompt);
}

}  // namespace orvik::app
