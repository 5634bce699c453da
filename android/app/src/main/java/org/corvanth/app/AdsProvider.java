package org.corvanth.app;

/**
 * The ads SDK behind the game, as the engine calls it through {@link NativeAds}. A maker implements this
 * with the ads SDK they use and installs it with {@link NativeAds#setProvider} before the game starts
 * (see {@link CorvanthActivity}); {@link StandInAdsProvider} is the default and has no ads.
 *
 * <p>Every ad is named by the handle the engine gave it. Results go back through the report methods of
 * {@link NativeAds} (loaded, failedToLoad, opening, ...), from any thread.
 */
public interface AdsProvider {
  /** Starts the SDK; reports {@link NativeAds#initialized} once it is ready. */
  void initialize();

  /** Applies to every later request; {@code childDirectedTag} is -1 for unspecified. */
  void setRequestConfiguration(int childDirectedTag, String[] testDeviceIds);

  /** A banner of {@code width} x {@code height} points at (x, y) from the top-left corner; shown once loaded. */
  void createBanner(long ad, String unitId, int width, int height, int x, int y);

  /** Loads an ad of {@code format} (a NativeAds.FORMAT_ constant); {@code orientation} is for app-open ads. */
  void load(long ad, int format, String unitId, String[] keywords, int orientation);

  /** Shows a loaded full-screen ad. */
  void show(long ad);

  /** The engine dropped the ad: release it; report nothing more on it. */
  void destroy(long ad);

  /** Opens the SDK's ad inspector; reports {@link NativeAds#inspectorClosed} when it closes. */
  void openAdInspector();
}
