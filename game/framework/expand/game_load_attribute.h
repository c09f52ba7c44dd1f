// GameLoadAttribute: the application's three start-up hooks, all empty. The app shell calls
// BeforeGameLoad before the first scene loads, then AfterGameLoad and GameLoad after it.
#pragma once

class GameLoadAttribute {
public:
  static void BeforeGameLoad() {}
  static void AfterGameLoad() {}
  static void GameLoad() {}
};
