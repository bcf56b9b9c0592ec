// Program identity shared by every target.
extern const char* const kMorvaneVersion = "0.1";
