package org.corvanth.app;

/** The provider of a build without an ads SDK: the SDK starts, every load fails, the game plays on. */
public final class StandInAdsProvider implements AdsProvider {
  static final String NO_SDK = "this build has no ads SDK";

  @Override public void initialize() { NativeAds.initialized(); }
  @Override public void setRequestConfiguration(int childDirectedTag, String[] testDeviceIds) {}
  @Override public void createBanner(long ad, String unitId, int width, int height, int x, int y) {}
  @Override public void load(long ad, int format, String unitId, String[] keywords, int orientation) {
    NativeAds.failedToLoad(ad, NO_SDK);
  }
  @Override public void show(long ad) { NativeAds.failedToShow(ad, NO_SDK); }
  @Override public void destroy(long ad) {}
  @Override public void openAdInspector() { NativeAds.inspectorClosed(NO_SDK); }
}
