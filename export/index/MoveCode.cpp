#include "export/index/MoveCode.h"

namespace {

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

void AppendPoint(std::string& out, int x, int y)
{
    out += kLetters[static_cast<std::size_t>(x)];
    out += kLetters[static_cast<std::size_t>(y)];
}

int LetterValue(char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 26;
    return -1;
}

} // namespace

void MoveCodeWriter::SetupPoint(int x, int y, int sign)
{
    if (sign != setupSign_) {
        setup_ += sign > 0 ? '+' : sign < 0 ? '=' : '_';
        setupSign_ = sign;
    }
    AppendPoint(setup_, x, y);
}

void MoveCodeWriter::EndSetup(bool moveFollows)
{
    if (!setup_.empty()) {
        code_ += moveFollows ? '{' : '[';
        code_ += setup_;
        code_ += ']';
    }
    setup_.clear();
    setupSign_ = 2;
}

void MoveCodeWriter::Move(int sign, bool pass, int x, int y, const std::vector<int>& takenOff, int width)
{
    if (sign == lastMove_)
        code_ += '!';
    lastMove_ = sign;
    if (pass) {
        code_ += '-';
        return;
    }
    AppendPoint(code_, x, y);
    if (takenOff.empty())
        return;
    code_ += '(';
    for (const int p : takenOff)
        AppendPoint(code_, p % width, p / width);
    code_ += ')';
}

bool MoveCodeReader::Point(int& point)
{
    if (at_ + 2 > code_.size())
        return false;
    const int x = LetterValue(code_[at_]), y = LetterValue(code_[at_ + 1]);
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    at_ += 2;
    point = y * width_ + x;
    return true;
}

bool MoveCodeReader::Next(CodeNode& node)
{
    node.move = false;
    node.movePoint = -1;
    node.changes.clear();
    if (at_ >= code_.size())
        return false;
    bool moveFollows = true;
    if (code_[at_] == '[' || code_[at_] == '{') {
        moveFollows = code_[at_] == '{';
        ++at_;
        int value = -1;
        for (;;) {
            if (at_ >= code_.size())
                return false;
            const char c = code_[at_];
            if (c == ']') {
                ++at_;
                break;
            }
            if (c == '+' || c == '=' || c == '_') {
                value = c == '+' ? 1 : c == '=' ? 2 : 0;
                ++at_;
                continue;
            }
            int point;
            if (value < 0 || !Point(point))
                return false;
            node.changes.push_back({point, value});
        }
    }
    if (!moveFollows)
        return true;
    if (at_ >= code_.size())
        return false;
    int sign = lastMove_ == 1 ? 2 : 1;
    if (code_[at_] == '!') {
        sign = lastMove_;
        ++at_;
    }
    lastMove_ = sign;
    node.move = true;
    node.moveSign = sign;
    if (at_ < code_.size() && code_[at_] == '-') {
        ++at_;
        return true;
    }
    if (!Point(node.movePoint))
        return false;
    node.changes.push_back({node.movePoint, sign});
    if (at_ < code_.size() && code_[at_] == '(') {
        ++at_;
        while (at_ < code_.size() && code_[at_] != ')') {
            int point;
            if (!Point(point))
                return false;
            node.changes.push_back({point, 0});
        }
        if (at_ >= code_.size())
            return false;
        ++at_;
    }
    return true;
}
