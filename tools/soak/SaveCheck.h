#pragma once

#include <string>
#include <vector>

// Whether a save folder's settings and run save restore as whole files, as the next start of the
// program finds them: the settings as the first start restores them, the run as Continue restores it.
// A file that does not restore is set aside by the game under a ".bad" name, which is how a torn one is
// seen; a temporary file still there after the start is one that no start removes.
class SaveCheck {
public:
    static SaveCheck run(const std::string& saveDirectory, const std::string& resourceDirectory);

    bool intact() const { return problems_.empty(); }
    // "intact", or the problems separated by "; ".
    std::string summary() const;
    const std::vector<std::string>& getProblems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};
