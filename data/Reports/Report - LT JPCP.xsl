<?xml version="1.0" encoding="UTF-8"?>
<!-- The report of a long-term JPCP strategy: the project, the strategy's inputs with the traffic
     charts, the two early-age strategies it builds on, the years at which each distress reaches
     its limit and the distress charts. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="ReportCommon.xsl"/>
  <xsl:output method="html" encoding="UTF-8"/>

  <xsl:variable name="longterm" select="$strategies[number(Property[@sName='iStrategyType']/vValue) = 5]"/>

  <xsl:template match="/">
    <html>
      <xsl:call-template name="page-head"><xsl:with-param name="title">Long-term JPCP report</xsl:with-param></xsl:call-template>
      <body>
        <xsl:call-template name="page-header"><xsl:with-param name="title">Long-term JPCP report</xsl:with-param></xsl:call-template>
        <xsl:call-template name="project-section"/>
        <xsl:for-each select="$longterm">
          <xsl:variable name="s" select="."/>
          <xsl:call-template name="strategy-heading"><xsl:with-param name="s" select="$s"/></xsl:call-template>
          <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsStrategyInfo</xsl:with-param><xsl:with-param name="heading">Strategy information and distress limits</xsl:with-param></xsl:call-template>
          <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsGeometry</xsl:with-param><xsl:with-param name="heading">Geometry</xsl:with-param></xsl:call-template>
          <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsSlabSupport</xsl:with-param><xsl:with-param name="heading">Slab support</xsl:with-param></xsl:call-template>
          <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsLTDesign</xsl:with-param><xsl:with-param name="heading">Load transfer and joints</xsl:with-param></xsl:call-template>
          <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsCement</xsl:with-param><xsl:with-param name="heading">Cement</xsl:with-param></xsl:call-template>
          <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsPCC</xsl:with-param><xsl:with-param name="heading">Concrete (PCC)</xsl:with-param></xsl:call-template>
          <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsTrafficLoading</xsl:with-param><xsl:with-param name="heading">Traffic loading</xsl:with-param></xsl:call-template>
          <xsl:call-template name="picture"><xsl:with-param name="file">TLGrowthAnnual.png</xsl:with-param><xsl:with-param name="caption">Traffic growth: annual</xsl:with-param></xsl:call-template>
          <xsl:call-template name="picture"><xsl:with-param name="file">TLGrowthCumulative.png</xsl:with-param><xsl:with-param name="caption">Traffic growth: cumulative</xsl:with-param></xsl:call-template>
          <xsl:call-template name="picture"><xsl:with-param name="file">singletotal.png</xsl:with-param><xsl:with-param name="caption">Load spectrum: single axles</xsl:with-param></xsl:call-template>
          <xsl:call-template name="picture"><xsl:with-param name="file">tandemtotal.png</xsl:with-param><xsl:with-param name="caption">Load spectrum: tandem axles</xsl:with-param></xsl:call-template>
          <xsl:call-template name="picture"><xsl:with-param name="file">tridemtotal.png</xsl:with-param><xsl:with-param name="caption">Load spectrum: tridem axles</xsl:with-param></xsl:call-template>
          <xsl:call-template name="used-strategies"><xsl:with-param name="s" select="$s"/></xsl:call-template>
          <xsl:call-template name="longterm-results"><xsl:with-param name="s" select="$s"/></xsl:call-template>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>

  <!-- The base and comparison early-age strategies of the long-term strategy, inputs only. -->
  <xsl:template name="used-strategies">
    <xsl:param name="s"/>
    <xsl:variable name="info" select="$s/Class[@sName='clsStrategyInfo']"/>
    <xsl:variable name="base" select="string($info/Property[@sName='sEAStrategyKeyBase']/vValue)"/>
    <xsl:variable name="other" select="string($info/Property[@sName='sEAStrategyKeyComparison']/vValue)"/>
    <xsl:for-each select="$strategies[number(Property[@sName='iStrategyType']/vValue) != 5]">
      <xsl:call-template name="strategy-heading"><xsl:with-param name="s" select="."/></xsl:call-template>
      <p class="note">
        <xsl:choose>
          <xsl:when test="@Key = $base and @Key = $other">The base case and the comparison case of the long-term analysis.</xsl:when>
          <xsl:when test="@Key = $base">The base case of the long-term analysis.</xsl:when>
          <xsl:when test="@Key = $other">The comparison case of the long-term analysis.</xsl:when>
          <xsl:otherwise>An early-age strategy of the project.</xsl:otherwise>
        </xsl:choose>
      </p>
      <xsl:call-template name="early-age-inputs">
        <xsl:with-param name="s" select="."/>
        <xsl:with-param name="pictures" select="false()"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="longterm-results">
    <xsl:param name="s"/>
    <xsl:variable name="a" select="$s/Class[@sName='clsAnalysisLTJPCP']"/>
    <xsl:variable name="analysed" select="number($s/Property[@sName='iStatus']/vValue) = 4"/>
    <div class="keep">
    <h1>Long-term performance</h1>
    <xsl:if test="not($analysed)"><xsl:call-template name="no-results"/></xsl:if>
    <h2>Year at which each distress reaches its limit</h2>
    <table>
      <tr><th>Distress</th><th>Year</th></tr>
      <xsl:for-each select="$a/Property[number(@iID) &gt;= 10 and number(@iID) &lt;= 15]">
        <tr>
          <td class="caption">
            <xsl:call-template name="lookup">
              <xsl:with-param name="list" select="31"/>
              <xsl:with-param name="value" select="number(@iID) - 8"/>
            </xsl:call-template>
          </td>
          <td>
            <xsl:choose>
              <xsl:when test="normalize-space(vValue) != ''"><xsl:value-of select="vValue"/></xsl:when>
              <xsl:when test="$analysed">not within the analysis period</xsl:when>
              <xsl:otherwise><xsl:call-template name="none"/></xsl:otherwise>
            </xsl:choose>
          </td>
        </tr>
      </xsl:for-each>
    </table>
    </div>
    <xsl:for-each select="$lists[number(@iID) = 31]/*">
      <xsl:variable name="n" select="number(@iData)"/>
      <xsl:variable name="distress" select="string(.)"/>
      <xsl:for-each select="$lists[number(@iID) = 32]/*">
        <xsl:call-template name="picture">
          <xsl:with-param name="heading" select="substring($distress, 1, string-length($distress) * number(position() = 1))"/>
          <xsl:with-param name="file" select="concat('analysisltjpcp', $n, number(@iData), '.png')"/>
          <xsl:with-param name="caption" select="concat($distress, ': ', .)"/>
        </xsl:call-template>
      </xsl:for-each>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
