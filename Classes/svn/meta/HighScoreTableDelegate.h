#pragma once

// Told by the score table on the title that the player is closing it.
class HighScoreTableDelegate {
public:
    virtual ~HighScoreTableDelegate() = default;
    virtual void leaderboardWillClose() = 0;

protected:
    HighScoreTableDelegate() = default;
    HighScoreTableDelegate(const HighScoreTableDelegate&) = default;
    HighScoreTableDelegate& operator=(const HighScoreTableDelegate&) = default;
};
