package org.corvanth.app;

/**
 * The engine's ads calls (static methods called from C++) and the provider's reports back to it. The
 * report methods may be called from any thread; the engine runs the game's callbacks on its main loop.
 */
public final class NativeAds {
  public static final int FORMAT_BANNER = 0;
  public static final int FORMAT_INTERSTITIAL = 1;
  public static final int FORMAT_REWARDED = 2;
  public static final int FORMAT_APP_OPEN = 3;
  public static final int FORMAT_REWARDED_INTERSTITIAL = 4;
  public static final int ORIENTATION_LANDSCAPE = 0;
  public static final int ORIENTATION_PORTRAIT = 1;

  private static volatile AdsProvider provider = new StandInAdsProvider();

  private NativeAds() {}

  public static void setProvider(AdsProvider installed) {
    provider = installed != null ? installed : new StandInAdsProvider();
  }

  public static AdsProvider provider() {
    return provider;
  }

  // Called by the engine.
  static void initialize() { provider.initialize(); }
  static void setRequestConfiguration(int childDirectedTag, String[] testDeviceIds) {
    provider.setRequestConfiguration(childDirectedTag, testDeviceIds);
  }
  static void createBanner(long ad, String unitId, int width, int height, int x, int y) {
    provider.createBanner(ad, unitId, width, height, x, y);
  }
  static void load(long ad, int format, String unitId, String[] keywords, int orientation) {
    provider.load(ad, format, unitId, keywords, orientation);
  }
  static void show(long ad) { provider.show(ad); }
  static void destroy(long ad) { provider.destroy(ad); }
  static void openAdInspector() { provider.openAdInspector(); }

  // The provider's reports.
  public static void initialized() { report(0, "initialized", null, 0); }
  public static void loaded(long ad) { report(ad, "loaded", null, 0); }
  public static void failedToLoad(long ad, String message) { report(ad, "failed_to_load", message, 0); }
  /** A full-screen ad opened (presented). */
  public static void opening(long ad) { report(ad, "opening", null, 0); }
  public static void failedToShow(long ad, String message) { report(ad, "failed_to_show", message, 0); }
  /** The player watched a rewarded ad to its end. */
  public static void earned(long ad, String type, double amount) { report(ad, "earned", type, amount); }
  /** A full-screen ad closed (dismissed), watched or not. */
  public static void closed(long ad) { report(ad, "closed", null, 0); }
  public static void impression(long ad) { report(ad, "impression", null, 0); }
  /** Paid-event value in millionths of the currency unit. */
  public static void paid(long ad, String currencyCode, long valueMicros) {
    report(ad, "paid", currencyCode, valueMicros);
  }
  /** {@code error} is null when the inspector opened. */
  public static void inspectorClosed(String error) { report(0, "inspector_closed", error, 0); }
  public static void appState(boolean foreground) {
    report(0, "app_state", foreground ? "Foreground" : "Background", 0);
  }

  // Before the engine's library is loaded (or when it failed to load) there is no one to tell.
  private static void report(long ad, String event, String text, double amount) {
    try {
      onEvent(ad, event, text, amount);
    } catch (UnsatisfiedLinkError e) {
      // dropped
    }
  }

  private static native void onEvent(long ad, String event, String text, double amount);
}
